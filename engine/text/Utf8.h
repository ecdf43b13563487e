/*
 * Decode reads one code point and moves the caller's index past it, and ToUtf32 repeats that to
 * the end of the string; Append writes one code point as one to four bytes, and FromUtf32 repeats
 * that.
 */
#pragma once
// UTF-8 to code points and back. Malformed bytes read as U+FFFD, one byte each.

#include <string>

namespace engine::Utf8 {

// Needs i < s.size(), since the lead byte is read without a bounds check.
inline char32_t Decode(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (b0 < 0x80) {
    i += 1;
    return b0;
  }
  int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  // A missing continuation byte zeroes len, which also ends the loop, so only the lead byte is
  // consumed.
  for (int k = 1; k < len; ++k)
    if (!cont(i + static_cast<size_t>(k))) len = 0;
  if (len == 0) {
    i += 1;
    return 0xFFFD;
  }
  // The shift leaves the lead byte's payload bits, 0x0F for three bytes: E2 82 AC gives 2, then
  // 130, then 0x20AC.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
  i += static_cast<size_t>(len);
  return cp;
}

inline std::u32string ToUtf32(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(Decode(s, i));
  return out;
}

inline void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline std::string FromUtf32(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) Append(out, c);
  return out;
}

}  // namespace engine::Utf8
