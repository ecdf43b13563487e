#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/storage/Crypto.h"

namespace crypto = engine::crypto;

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(crypto::Base64Encode(plain), encoded) << plain;
    auto back = crypto::Base64Decode(encoded);
    ASSERT_TRUE(back) << encoded;
    EXPECT_EQ(*back, plain);
  }
}

TEST(Base64, RejectsTextThatIsNotStandardBase64) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9v\n", "Zm-_", " Zm8="})
    EXPECT_FALSE(crypto::Base64Decode(bad)) << bad;
}

TEST(Pbkdf2, MatchesTheHmacSha1Vectors) {
  struct Case {
    const char* password;
    const char* salt;
    int iterations;
    size_t length;
    const char* hex;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hex(crypto::Pbkdf2HmacSha1(c.password, c.salt, c.iterations, c.length)), c.hex) << c.iterations;
}

crypto::Aes256Cbc NistCipher() {
  crypto::Aes256Cbc::Key key{};
  crypto::Aes256Cbc::Iv iv{};
  std::string k = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  std::string v = Unhex("000102030405060708090a0b0c0d0e0f");
  std::copy(k.begin(), k.end(), key.begin());
  std::copy(v.begin(), v.end(), iv.begin());
  return crypto::Aes256Cbc(key, iv);
}

TEST(Aes256Cbc, MatchesTheCbcVectorAndPadsWithAFullBlock) {
  const std::string plain = Unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  std::string cipher = NistCipher().Encrypt(plain);
  ASSERT_EQ(cipher.size(), 80u);  // 64 bytes of data and a whole block of padding
  EXPECT_EQ(Hex(cipher.substr(0, 64)),
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  EXPECT_EQ(NistCipher().Decrypt(cipher), plain);
}

TEST(Aes256Cbc, RoundTripsEveryLengthAroundABlock) {
  auto aes = NistCipher();
  for (size_t n : {0, 1, 15, 16, 17, 31, 32, 33}) {
    std::string plain(n, 'x');
    std::string cipher = aes.Encrypt(plain);
    EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
    EXPECT_EQ(aes.Decrypt(cipher), plain) << n;
  }
}

TEST(Aes256Cbc, RefusesCipherTextThatIsNotWhole) {
  auto aes = NistCipher();
  std::string cipher = aes.Encrypt("twenty bytes of text");  // two blocks, 11 bytes of padding
  EXPECT_FALSE(aes.Decrypt(""));
  EXPECT_FALSE(aes.Decrypt(cipher.substr(0, 15)));
  std::string badPadding = cipher;
  badPadding[15] ^= 0x5a;  // turns the last padding byte 0x0b into 0x51
  EXPECT_FALSE(aes.Decrypt(badPadding));
}

TEST(RandomAlphanumeric, GivesLettersAndDigitsOfTheLengthAskedFor) {
  std::string a = crypto::RandomAlphanumeric(24);
  std::string b = crypto::RandomAlphanumeric(24);
  ASSERT_EQ(a.size(), 24u);
  EXPECT_NE(a, b);
  for (char c : a + b) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

}  // namespace

namespace {

std::string Bytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

TEST(Aes256Gcm, OpensThePublishedVectorsAndRefusesAnyChange) {
  // McGrew and Viega's published GCM test cases 13 and 14: zero key and IV, no data and one zero block.
  engine::crypto::Aes256Gcm gcm(engine::crypto::Aes256Gcm::Key{});
  const std::string iv(12, '\0');
  EXPECT_EQ(gcm.Open(iv + Bytes("530f8afbc74536b9a963b4f1c4cb738b"), ""), "");
  const std::string sealed = iv + Bytes("cea7403d4d606b6e074ec5d3baf39d18") + Bytes("d0d1c8a799996bf0265b98b5d48ab919");
  EXPECT_EQ(gcm.Open(sealed, ""), std::string(16, '\0'));
  EXPECT_FALSE(gcm.Open(sealed, "other key")) << "associated data is bound";
  for (size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    changed[i] ^= 0x40;
    EXPECT_FALSE(gcm.Open(changed, "")) << i;
  }
  EXPECT_FALSE(gcm.Open(sealed.substr(0, 27), ""));
  // Sealing draws a new IV each time and opens back.
  const std::string a = gcm.Seal("12", "k"), b = gcm.Seal("12", "k");
  EXPECT_NE(a.substr(0, 12), b.substr(0, 12));
  EXPECT_EQ(gcm.Open(a, "k"), "12");
  EXPECT_EQ(gcm.Open(b, "k"), "12");
}

}  // namespace
