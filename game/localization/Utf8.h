#pragma once
// UTF-8 to code points and back. Invalid bytes read as U+FFFD, one per byte.

#include <string>
#include <string_view>

namespace Tessaly::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);

}  // namespace Tessaly::utf8
