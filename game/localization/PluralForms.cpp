/*
 * Resolves plural choices inside a text before its placeholders are formatted. Select copies the
 * text, and at each single opening brace asks ParseChoice whether a choice starts there; if so, Of
 * turns the argument's number into a category and the matching branch is resolved in turn.
 * Anything that does not parse is copied unchanged.
 */
#include "game/localization/PluralForms.h"

#include <cctype>
#include <map>
#include <optional>

namespace PluralForms {
namespace {

constexpr std::string_view kPlural = ",plural,";

// The index just past the brace that closes the one at `open`, or npos.
size_t Closing(std::string_view text, size_t open) {
  // Depth counts nested braces, so a placeholder inside a branch does not end it: in "{{0} car}"
  // the brace after 0 brings the depth from 2 to 1, and the last one to 0.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// The branches are views into the parsed text, so a Choice must not outlive it.
struct Choice {
  size_t end = 0;  // just past the choice
  int argument = 0;
  std::map<std::string, std::string_view, std::less<>> branches;
};

// A choice starting at the brace at `at`: "{N,plural,name{...}name{...}}".
std::optional<Choice> ParseChoice(std::string_view text, size_t at) {
  size_t i = at + 1;
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  Choice c;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    c.argument = c.argument * 10 + (text[i++] - '0');
  if (text.substr(i, kPlural.size()) != kPlural) return std::nullopt;
  i += kPlural.size();
  while (i < text.size() && text[i] != '}') {
    size_t nameStart = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    if (i == nameStart || i >= text.size() || text[i] != '{') return std::nullopt;
    size_t close = Closing(text, i);
    if (close == std::string_view::npos) return std::nullopt;
    // Cuts off the outer braces. For "one{{0} car}" the brace is at 3 and close is 12, so the
    // branch is the 7 characters from 4, "{0} car". A repeated name keeps its first branch.
    c.branches.emplace(std::string(text.substr(nameStart, i - nameStart)), text.substr(i + 1, close - i - 2));
    i = close;
    while (i < text.size() && text[i] == ' ') ++i;
  }
  // "other" is required because Select falls back to it without a further check.
  if (i >= text.size() || c.branches.find("other") == c.branches.end()) return std::nullopt;
  c.end = i + 1;
  return c;
}

}  // namespace

// The sign is ignored. Arabic goes by the last two digits once 0, 1 and 2 themselves are handled:
// 103 is Few, 111 is Many, and 102 leaves 2, which is Other.
Category Of(LocaleCode code, int64_t n) {
  const int64_t a = n < 0 ? -n : n;
  switch (code) {
    case LocaleCode::en_US: return a == 1 ? Category::One : Category::Other;
    case LocaleCode::ar_SA: {
      if (a == 0) return Category::Zero;
      if (a == 1) return Category::One;
      if (a == 2) return Category::Two;
      const int64_t r = a % 100;
      if (r >= 3 && r <= 10) return Category::Few;
      if (r >= 11) return Category::Many;
      return Category::Other;
    }
    default: return Category::Other;
  }
}

const char* Name(Category category) {
  switch (category) {
    case Category::Zero: return "zero";
    case Category::One: return "one";
    case Category::Two: return "two";
    case Category::Few: return "few";
    case Category::Many: return "many";
    case Category::Other: return "other";
  }
  return "other";
}

bool HasChoice(std::string_view text) { return text.find(kPlural) != std::string_view::npos; }

std::string Select(std::string_view text, LocaleCode code, std::span<const Tessaly::FormatArg> args) {
  if (text.find(kPlural) == std::string_view::npos) return std::string(text);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    std::optional<Choice> choice;
    // A doubled brace is never tried as a choice, since it stands for a literal brace.
    if (text[i] == '{' && (i + 1 >= text.size() || text[i + 1] != '{')) choice = ParseChoice(text, i);
    if (!choice) {
      // "{{" is a brace, kept for the formatting to read.
      const size_t n = text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{' ? 2 : 1;
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    Category category = Category::Other;
    if (choice->argument < static_cast<int>(args.size()))
      if (const auto* n = std::get_if<int64_t>(&args[choice->argument].value())) category = Of(code, *n);
    auto branch = choice->branches.find(Name(category));
    if (branch == choice->branches.end()) branch = choice->branches.find("other");
    // A branch may hold a choice of its own.
    out += Select(branch->second, code, args);
    i = choice->end;
  }
  return out;
}

}  // namespace PluralForms
