#pragma once
// Counting texts in the grammar of each language: a text may hold a choice by the number of an
// argument, "{0,plural,one{{0} car}other{{0} cars}}", resolved before the text is formatted.
// The categories are those of each language for whole numbers: English has one and other,
// Arabic zero, one, two, few (3-10), many (11-99) and other (100, 101 ...), Chinese and Japanese
// only other. A category without a branch falls back to other.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/localization/CompositeFormat.h"
#include "game/localization/LocaleCode.h"

namespace PluralForms {

enum class Category { Zero, One, Two, Few, Many, Other };

Category Of(LocaleCode code, int64_t n);
const char* Name(Category category);

/// The text with every choice replaced by its branch for the argument it names; a choice on an
/// argument that is missing or not a whole number takes "other". A malformed choice is left as
/// it stands (the formatting then reports it).
std::string Select(std::string_view text, LocaleCode code, std::span<const Tessaly::FormatArg> args);
/// Whether the text holds a choice for Select to make.
bool HasChoice(std::string_view text);

}  // namespace PluralForms
