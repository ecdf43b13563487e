/*
 * Gives the enum text lookups one process-wide cache, created on first use, and a comparison that
 * can ignore case.
 */
#include "game/core/EnumUtil.h"

std::unordered_map<std::type_index, std::map<std::string, long long>>& EnumUtil::s_EnumCache() {
  static std::unordered_map<std::type_index, std::map<std::string, long long>> cache;
  return cache;
}

bool EnumUtil::Equal(std::string_view a, std::string_view b, StringComparison comparison) {
  if (a.size() != b.size()) return false;
  if (comparison == StringComparison::Ordinal) return a == b;
  // Without the cast, a char with a negative value would make std::tolower undefined.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
