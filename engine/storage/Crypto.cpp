/*
 * Converts bytes to and from base64, derives key bytes, draws random text and encrypts with
 * AES-256 through OpenSSL's EVP calls. Each cipher mode reuses one context per thread, which gets
 * its cipher once and then a key, IV and direction on every call. Failures in encryption, key
 * derivation or the random source throw, while input that can't be decoded or decrypted comes back
 * as nullopt.
 */
#include "engine/storage/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a base64 digit, so 'b' is 27, or -1 for anything else; Base64Decode
// handles '=' itself.
int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

struct CipherDeleter {
  void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};

/// This thread's cipher context, set up for AES-256-CBC once. Re-keying a context that already
/// holds the cipher costs nothing; a new context and a fetch would allocate on every save.
EVP_CIPHER_CTX* Context() {
  thread_local std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
  thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx;
  thread_local bool ready = false;
  // A failed context setup leaves ready false and is tried again on the next call.
  if (!ready) {
    if (!cipher) return nullptr;
    ctx.reset(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher.get(), nullptr, nullptr, nullptr, 1) != 1) return nullptr;
    ready = true;
  }
  return ctx.get();
}

std::optional<std::string> Run(const Aes256Cbc::Key& key, const Aes256Cbc::Iv& iv, std::string_view in, bool encrypt) {
  EVP_CIPHER_CTX* ctx = Context();
  if (!ctx) return std::nullopt;
  // Padding is switched back on with each key: a failed decrypt leaves nothing behind.
  if (EVP_CipherInit_ex(ctx, nullptr, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx, 1) != 1)
    return std::nullopt;
  // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of plain text become 32,
  // and so do 16.
  std::string out(in.size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx, dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // Writes the last block. When decrypting, it also checks the padding, so a wrong key or damaged
  // text usually ends here with nullopt.
  if (EVP_CipherFinal_ex(ctx, dst + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

/// This thread's AES-256-GCM context, set up once and re-keyed per call.
EVP_CIPHER_CTX* GcmContext() {
  // Kept apart from Context so that neither mode replaces the other's cipher. No call here changes
  // GCM's default IV length, so kIvBytes has to be 12.
  thread_local std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr));
  thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx;
  thread_local bool ready = false;
  if (!ready) {
    if (!cipher) return nullptr;
    ctx.reset(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher.get(), nullptr, nullptr, nullptr, 1) != 1) return nullptr;
    ready = true;
  }
  return ctx.get();
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  Base64Append(bytes, out);
  return out;
}

void Base64Append(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Goes through unsigned char, because a negative char would spread its sign bits over the other
  // bytes of n.
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make 24 bits, read off as four 6-bit digits: "Man" (77, 97, 110) gives 19, 22, 5
    // and 46, or "TWFu".
    uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  // One byte left over gives two digits and "==", two give three digits and "=": "M" becomes
  // "TQ==" and "Ma" becomes "TWE=".
  if (size_t rest = bytes.size() - i; rest > 0) {
    uint32_t n = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      int v;
      if (c == '=') {
        // Padding only in the last two places of the last group, and nothing after it.
        if (!last || k < 2) return std::nullopt;
        ++pad;
        v = 0;
      } else {
        if (pad > 0) return std::nullopt;
        v = DecodeChar(c);
        if (v < 0) return std::nullopt;
      }
      n = n << 6 | static_cast<uint32_t>(v);
    }
    // Each '=' drops one byte from the end: "TQ==" has pad 2 and yields just 'M'.
    out += static_cast<char>(n >> 16 & 0xFF);
    if (pad < 2) out += static_cast<char>(n >> 8 & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

// The same password, salt, iteration count and length give the same bytes, so a key can be derived
// again from them.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t length) {
  std::string out(length, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha1(), static_cast<int>(length), reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

std::string RandomAlphanumeric(size_t length) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  out.reserve(length);
  // Rejected bytes can leave a batch short, so more are drawn until the length is reached. A byte
  // of 200 gives 200 % 62 = 14, which is 'O'.
  while (out.size() < length) {
    unsigned char b[64];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no secure random source");
    // 248 = 4 * 62: rejecting the rest keeps every character equally likely.
    for (unsigned char c : b)
      if (c < 248 && out.size() < length) out += kChars[c % 62];
  }
  return out;
}

std::string Aes256Cbc::Encrypt(std::string_view plain) const {
  auto out = Run(key_, iv_, plain, true);
  if (!out) throw std::runtime_error("AES encryption failed");
  return *out;
}

std::optional<std::string> Aes256Cbc::Decrypt(std::string_view cipher) const {
  // Padded CBC output is one or more whole 16-byte blocks, so other sizes can't be valid.
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  return Run(key_, iv_, cipher, false);
}

std::string Aes256Gcm::Seal(std::string_view plain, std::string_view associated) const {
  std::string out;
  SealInto(plain, associated, out);
  return out;
}

// Replaces the contents of out with IV, ciphertext and tag, in that order. plain and associated
// must not point into out, which is resized before they are read.
void Aes256Gcm::SealInto(std::string_view plain, std::string_view associated, std::string& out) const {
  EVP_CIPHER_CTX* ctx = GcmContext();
  out.resize(kIvBytes + plain.size() + kTagBytes);
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  int written = 0, tail = 0;
  // The && chain fixes the order: random IV, key, associated data (null output, so authenticated
  // but not written), plain text, and the tag only after the final call. GCM needs a new IV for
  // each message under one key.
  const bool ok =
      ctx && RAND_bytes(bytes, kIvBytes) == 1 && EVP_CipherInit_ex(ctx, nullptr, nullptr, key_.data(), bytes, 1) == 1 &&
      EVP_CipherUpdate(ctx, nullptr, &written, reinterpret_cast<const unsigned char*>(associated.data()),
                       static_cast<int>(associated.size())) == 1 &&
      EVP_CipherUpdate(ctx, bytes + kIvBytes, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                       static_cast<int>(plain.size())) == 1 &&
      EVP_CipherFinal_ex(ctx, bytes + kIvBytes + written, &tail) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes + kIvBytes + plain.size()) == 1;
  if (!ok) throw std::runtime_error("AES-GCM encryption failed");
}

std::optional<std::string> Aes256Gcm::Open(std::string_view sealed, std::string_view associated) const {
  // Exactly this size is accepted and means an empty plain text.
  if (sealed.size() < kIvBytes + kTagBytes) return std::nullopt;
  EVP_CIPHER_CTX* ctx = GcmContext();
  if (!ctx) return std::nullopt;
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
  const size_t n = sealed.size() - kIvBytes - kTagBytes;
  std::string out(n, '\0');
  unsigned char tag[kTagBytes];
  std::memcpy(tag, in + kIvBytes + n, kTagBytes);
  int written = 0, tail = 0;
  // The tag is set before the final call, which checks it against the key, IV, associated data and
  // ciphertext. Until that passes, out holds unverified text, so a mismatch returns nullopt
  // instead.
  if (EVP_CipherInit_ex(ctx, nullptr, nullptr, key_.data(), in, 0) != 1 ||
      EVP_CipherUpdate(ctx, nullptr, &written, reinterpret_cast<const unsigned char*>(associated.data()),
                       static_cast<int>(associated.size())) != 1 ||
      EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written, in + kIvBytes,
                       static_cast<int>(n)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1 ||
      EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail) != 1)
    return std::nullopt;
  return out;
}

}  // namespace engine::crypto
