#pragma once
// The save cipher: AES-256-CBC (PKCS#7) with key and IV derived once from a password and salt by
// PBKDF2-HMAC-SHA1 (1000 rounds). The IV is fixed, so equal texts give equal cipher texts: the
// store finds its keys by encrypting them.
//
// Values are sealed instead: AES-256-GCM under a key from the same derivation (the 32 bytes after
// the CBC key and IV), a fresh IV each time, and the entry's stored key bound into the tag, so
// a value copied onto another key, or altered, no longer opens. Sealed texts are "2:" + Base64;
// the colon never occurs in the older CBC-only values, which still decrypt.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Crypto.h"

namespace Tessaly {

class Enc {
 public:
  Enc(std::string pass, std::string salt);

  /// UTF-8 text -> AES -> Base64. The second argument is not used.
  std::string EncryptString(std::string_view sourceString, std::string_view salt = {}) const;
  /// EncryptString of a store key, remembered: the game writes the same few keys all through play.
  const std::string& StoredKey(std::string_view key) const;
  /// Base64 -> AES -> text; empty when the text is not Base64 or does not decrypt.
  std::string DecryptString(std::string_view sourceString) const;
  /// Like DecryptString, with none for a text that is not ours (bad Base64, padding or UTF-8).
  std::optional<std::string> TryDecryptString(std::string_view sourceString) const;

  /// The stored text of a value under a stored key (the key's EncryptString).
  std::string SealValue(std::string_view value, std::string_view storedKey) const;
  /// SealValue written into `out`; with a kept `out` a save in play allocates nothing.
  void SealValueInto(std::string_view value, std::string_view storedKey, std::string& out) const;
  /// The value, if the text was sealed by this secret under this stored key (and is UTF-8).
  std::optional<std::string> OpenValue(std::string_view stored, std::string_view storedKey) const;
  /// Whether a stored text has the sealed form (else it is an older CBC-only value).
  static bool IsSealed(std::string_view stored);

 private:
  struct Keys;
  Enc(std::string pass, std::string salt, const Keys& keys);
  static Keys GenerateKeyFromPassword(const std::string& pass, const std::string& salt, int keySize, int blockSize);

  std::string pass;
  std::string salt;
  engine::crypto::Aes256Cbc rijndael;
  engine::crypto::Aes256Gcm sealer;
  mutable std::map<std::string, std::string, std::less<>> storedKeys;
  mutable std::string sealScratch;  // the raw sealed bytes before Base64
};

}  // namespace Tessaly
