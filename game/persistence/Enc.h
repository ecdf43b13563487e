#pragma once
// The save cipher: AES-256-CBC (PKCS#7) with key and IV derived once from a password and salt by
// PBKDF2-HMAC-SHA1 (1000 rounds). The IV is fixed, so equal texts give equal cipher texts: the
// store finds its keys by encrypting them.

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
  /// Base64 -> AES -> text; empty when the text is not Base64 or does not decrypt.
  std::string DecryptString(std::string_view sourceString) const;
  /// Like DecryptString, with none for a text that is not ours (bad Base64, padding or UTF-8).
  std::optional<std::string> TryDecryptString(std::string_view sourceString) const;

 private:
  static engine::crypto::Aes256Cbc GenerateKeyFromPassword(const std::string& pass, const std::string& salt,
                                                           int keySize, int blockSize);

  std::string pass;
  std::string salt;
  engine::crypto::Aes256Cbc rijndael;
};

}  // namespace Tessaly
