/*
 * Converts enum values to text and back by walking the engine's name table for the type. GetString
 * and AppendString turn a value into text; GetEnum and TryGetEnum reverse that same text with the
 * help of a cache kept for each enum type. Parse and SafeParse match value names only and leave
 * the cache alone. The walks stop at the first match, so table order decides between entries with
 * equal text.
 */
#pragma once
// Enumeration text helpers over the engine's enum name tables (engine::EnumNames<E>).
// A value's text is its description when it has one, else its name.

#include <any>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/Fields.h"

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

class EnumUtil {
 public:
  template <engine::NamedEnum T>
  static std::string GetString(T value) {
    for (const auto& n : engine::EnumNames<T>::values)
      if (n.value == value) return n.description ? n.description : n.name;
    // A value that the table does not list comes out as its number: an unlisted 7 gives "7".
    return std::to_string(static_cast<long long>(value));
  }

  /// GetString appended to `out`, allocating nothing when `out` has room.
  template <engine::NamedEnum T>
  static void AppendString(std::string& out, T value) {
    for (const auto& n : engine::EnumNames<T>::values)
      if (n.value == value) {
        out += n.description ? n.description : n.name;
        return;
      }
    out += std::to_string(static_cast<long long>(value));
  }

  // The strict form of TryGetEnum: text without a match raises std::invalid_argument, so a
  // returned value was really found.
  template <engine::NamedEnum T>
  static T GetEnum(std::string_view str, StringComparison comparison = StringComparison::Ordinal) {
    T value{};
    if (!TryGetEnum<T>(str, comparison, value))
      throw std::invalid_argument("EnumUtils.GetEnum() - " + std::string(str) + " has no matching value in enum " +
                                  TypeName<T>());
    return value;
  }

  template <engine::NamedEnum T>
  static bool TryGetEnum(std::string_view str, T& value) {
    return TryGetEnum<T>(str, StringComparison::Ordinal, value);
  }

  template <engine::NamedEnum T>
  static bool TryGetEnum(std::string_view str, StringComparison comparison, T& value) {
    // Keyed by type, so the same text can stand for different values in two enums.
    auto& cache = s_EnumCache()[std::type_index(typeid(T))];
    if (auto hit = cache.find(std::string(str)); hit != cache.end()) {
      value = static_cast<T>(hit->second);
      return true;
    }
    for (const auto& n : engine::EnumNames<T>::values) {
      if (Equal(GetString(n.value), str, comparison)) {
        cache.emplace(std::string(str), static_cast<long long>(n.value));
        value = n.value;
        return true;
      }
    }
    // Misses are not cached: unknown text walks the whole table again on each call, and value
    // keeps what it held.
    return false;
  }

  /// By value name; raises on failure.
  template <engine::NamedEnum T>
  static T Parse(std::string_view str) {
    // Descriptions play no part here: a value named A and described as "First" is found by "A",
    // while GetEnum finds it by "First".
    for (const auto& n : engine::EnumNames<T>::values)
      if (str == n.name) return n.value;
    throw std::invalid_argument("Requested value '" + std::string(str) + "' was not found in enum " + TypeName<T>());
  }

  /// By value name; the default value on failure.
  template <engine::NamedEnum T>
  static T SafeParse(std::string_view str) {
    for (const auto& n : engine::EnumNames<T>::values)
      if (str == n.name) return n.value;
    // T{} is the value 0 even if the table does not list it, so the caller cannot tell a failure
    // from a real 0.
    return T{};
  }

  // Counts table entries, not the range of values: an enum with 0, 1 and 10 gives 3.
  template <engine::NamedEnum T>
  static int Length() {
    return static_cast<int>(std::size(engine::EnumNames<T>::values));
  }

  /// A checked conversion from a boxed value: the enum itself or a number naming one of its values.
  template <engine::NamedEnum T>
  static bool TryCast(const std::any& in, T& out) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It needs the
    // exact type, so a boxed short or unsigned ends in false.
    if (const T* v = std::any_cast<T>(&in)) {
      out = *v;
      return true;
    }
    long long number;
    if (const int* i = std::any_cast<int>(&in))
      number = *i;
    else if (const long long* l = std::any_cast<long long>(&in))
      number = *l;
    else
      return false;
    // A number counts only if the table lists it: with values 0 to 3, a boxed 5 returns false and
    // leaves out unchanged.
    for (const auto& n : engine::EnumNames<T>::values)
      if (static_cast<long long>(n.value) == number) {
        out = n.value;
        return true;
      }
    return false;
  }

  static std::unordered_map<std::type_index, std::map<std::string, long long>>& s_EnumCache();

 private:
  template <class T>
  static std::string TypeName() {
    return engine::SimpleTypeName(typeid(T).name());
  }
  static bool Equal(std::string_view a, std::string_view b, StringComparison comparison);
};
