#include "game/persistence/Enc.h"

#include <cstring>

namespace Tessaly {
namespace {

bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80)
      n = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      n = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      n = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 3;
    else
      return false;
    if (i + n >= s.size() && n > 0) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

Enc::Enc(std::string pass_, std::string salt_)
    : pass(std::move(pass_)), salt(std::move(salt_)), rijndael(GenerateKeyFromPassword(pass, salt, 256, 128)) {}

engine::crypto::Aes256Cbc Enc::GenerateKeyFromPassword(const std::string& pass, const std::string& salt, int keySize,
                                                       int blockSize) {
  const size_t keyBytes = static_cast<size_t>(keySize / 8);
  const size_t ivBytes = static_cast<size_t>(blockSize / 8);
  std::string stream = engine::crypto::Pbkdf2HmacSha1(pass, salt, 1000, keyBytes + ivBytes);
  engine::crypto::Aes256Cbc::Key key{};
  engine::crypto::Aes256Cbc::Iv iv{};
  std::memcpy(key.data(), stream.data(), key.size());
  std::memcpy(iv.data(), stream.data() + keyBytes, iv.size());
  return engine::crypto::Aes256Cbc(key, iv);
}

std::string Enc::EncryptString(std::string_view sourceString, std::string_view /*salt*/) const {
  return engine::crypto::Base64Encode(rijndael.Encrypt(sourceString));
}

std::optional<std::string> Enc::TryDecryptString(std::string_view sourceString) const {
  auto bytes = engine::crypto::Base64Decode(sourceString);
  if (!bytes) return std::nullopt;
  auto plain = rijndael.Decrypt(*bytes);
  if (!plain || !IsUtf8(*plain)) return std::nullopt;
  return plain;
}

std::string Enc::DecryptString(std::string_view sourceString) const {
  auto plain = TryDecryptString(sourceString);
  return plain ? *plain : std::string();
}

}  // namespace Tessaly
