/*
 * Encrypts and decrypts the text held in the save store, with two ciphers derived from one
 * password and salt. EncryptString gives the same result for the same text, which lets StoredKey
 * turn a name into its store key; SealValueInto and OpenValue handle values and tie them to that
 * stored key. A prefix tells the two value forms apart. The const methods still change storedKeys
 * and sealScratch, so threads that share one Enc need a lock.
 */
#include "game/persistence/Enc.h"

#include <cstring>

namespace Tessaly {
namespace {

// Decryption with a wrong key can end in padding that happens to fit; this check gives such bytes
// another chance to be refused.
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
    // Refuses a sequence cut off by the end before its bytes are read: a lead byte with n = 2 at
    // index 4 of a 6-byte text would need index 6.
    if (i + n >= s.size() && n > 0) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

struct Enc::Keys {
  engine::crypto::Aes256Cbc cbc;
  engine::crypto::Aes256Gcm gcm;
};

Enc::Enc(std::string pass_, std::string salt_) : Enc(pass_, salt_, GenerateKeyFromPassword(pass_, salt_, 256, 128)) {}

Enc::Enc(std::string pass_, std::string salt_, const Keys& keys)
    : pass(std::move(pass_)), salt(std::move(salt_)), rijndael(keys.cbc), sealer(keys.gcm) {}

Enc::Keys Enc::GenerateKeyFromPassword(const std::string& pass, const std::string& salt, int keySize, int blockSize) {
  const size_t keyBytes = static_cast<size_t>(keySize / 8);
  const size_t ivBytes = static_cast<size_t>(blockSize / 8);
  // One stream: its first bytes are what a shorter derivation gives, so the CBC key and IV stay
  // those of every earlier save.
  engine::crypto::Aes256Gcm::Key sealKey{};
  // 80 bytes in all: 0-31 are the CBC key, 32-47 the IV and 48-79 the sealing key. Other rounds,
  // sizes or order would make existing saves unreadable.
  std::string stream = engine::crypto::Pbkdf2HmacSha1(pass, salt, 1000, keyBytes + ivBytes + sealKey.size());
  engine::crypto::Aes256Cbc::Key key{};
  engine::crypto::Aes256Cbc::Iv iv{};
  std::memcpy(key.data(), stream.data(), key.size());
  std::memcpy(iv.data(), stream.data() + keyBytes, iv.size());
  std::memcpy(sealKey.data(), stream.data() + keyBytes + ivBytes, sealKey.size());
  return Keys{engine::crypto::Aes256Cbc(key, iv), engine::crypto::Aes256Gcm(sealKey)};
}

namespace {
constexpr std::string_view kSealedPrefix = "2:";
}

bool Enc::IsSealed(std::string_view stored) { return stored.starts_with(kSealedPrefix); }

std::string Enc::SealValue(std::string_view value, std::string_view storedKey) const {
  std::string out;
  SealValueInto(value, storedKey, out);
  return out;
}

void Enc::SealValueInto(std::string_view value, std::string_view storedKey, std::string& out) const {
  sealer.SealInto(value, storedKey, sealScratch);
  out.assign(kSealedPrefix);
  engine::crypto::Base64Append(sealScratch, out);
}

std::optional<std::string> Enc::OpenValue(std::string_view stored, std::string_view storedKey) const {
  if (!IsSealed(stored)) return std::nullopt;
  auto bytes = engine::crypto::Base64Decode(stored.substr(kSealedPrefix.size()));
  if (!bytes) return std::nullopt;
  auto plain = sealer.Open(*bytes, storedKey);
  if (!plain || !IsUtf8(*plain)) return std::nullopt;
  return plain;
}

std::string Enc::EncryptString(std::string_view sourceString, std::string_view /*salt*/) const {
  return engine::crypto::Base64Encode(rijndael.Encrypt(sourceString));
}

// Entries are not erased and map nodes do not move, so the returned reference stays good as long
// as this Enc lives.
const std::string& Enc::StoredKey(std::string_view key) const {
  auto it = storedKeys.find(key);
  if (it == storedKeys.end()) it = storedKeys.emplace(std::string(key), EncryptString(key)).first;
  return it->second;
}

std::optional<std::string> Enc::TryDecryptString(std::string_view sourceString) const {
  auto bytes = engine::crypto::Base64Decode(sourceString);
  if (!bytes) return std::nullopt;
  auto plain = rijndael.Decrypt(*bytes);
  if (!plain || !IsUtf8(*plain)) return std::nullopt;
  return plain;
}

// An empty result means either a failure or an encrypted empty text; TryDecryptString tells them
// apart.
std::string Enc::DecryptString(std::string_view sourceString) const {
  auto plain = TryDecryptString(sourceString);
  return plain ? *plain : std::string();
}

}  // namespace Tessaly
