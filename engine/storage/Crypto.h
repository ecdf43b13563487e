#pragma once
// The cipher pieces of the save store: AES-256-CBC with PKCS#7 padding, AES-256-GCM,
// PBKDF2-HMAC-SHA1 and standard Base64. Byte strings travel as std::string; OpenSSL stays inside Crypto.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

/// Standard alphabet with '=' padding.
std::string Base64Encode(std::string_view bytes);
/// Base64Encode appended to `out`, which keeps its capacity across calls.
void Base64Append(std::string_view bytes, std::string& out);
/// Strict: standard alphabet, length a multiple of 4, padding only at the end. None otherwise.
std::optional<std::string> Base64Decode(std::string_view text);

/// RFC 2898 key derivation with HMAC-SHA1; `length` bytes of the derived stream.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t length);

/// `length` characters from [A-Za-z0-9], from the system's secure random source.
std::string RandomAlphanumeric(size_t length);

class Aes256Cbc {
 public:
  using Key = std::array<uint8_t, 32>;
  using Iv = std::array<uint8_t, 16>;

  Aes256Cbc(const Key& key, const Iv& iv) : key_(key), iv_(iv) {}
  /// PKCS#7-padded cipher text (a multiple of 16 bytes, never empty).
  std::string Encrypt(std::string_view plain) const;
  /// None when the length is wrong or the padding does not check out.
  std::optional<std::string> Decrypt(std::string_view cipher) const;

 private:
  Key key_;
  Iv iv_;
};

/// Authenticated encryption: each Seal draws a fresh 96-bit IV from the secure random source;
/// the associated data is bound into the tag without being stored.
class Aes256Gcm {
 public:
  using Key = std::array<uint8_t, 32>;
  static constexpr size_t kIvBytes = 12;
  static constexpr size_t kTagBytes = 16;

  explicit Aes256Gcm(const Key& key) : key_(key) {}
  /// IV, cipher text and tag, in that order.
  std::string Seal(std::string_view plain, std::string_view associated) const;
  /// Seal into `out` (resized; its capacity is reused).
  void SealInto(std::string_view plain, std::string_view associated, std::string& out) const;
  /// None unless the tag checks out for this key and associated data.
  std::optional<std::string> Open(std::string_view sealed, std::string_view associated) const;

 private:
  Key key_;
};

}  // namespace engine::crypto
