/*
 * Reads and writes finger scripts as JSON text. Load collects the file in chunks up to a size
 * limit and hands the text to Parse, which checks nesting, syntax, entry count and then each
 * entry, building a local list that reaches the caller only if all of it passed. Write produces
 * text that Parse accepts for entries within its bounds, and Save hands that text to ReplaceFile.
 * A failed Parse, Load or Save logs a line and returns false.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReplaceFile.h"

namespace engine {

bool InputScript::Parse(std::string_view text, const std::string& file, std::vector<InputScriptEntry>& out) {
  // A list of flat entries: anything deeper is not a script, and is not walked.
  for (size_t i = 0, depth = 0; i < text.size(); ++i) {
    // The list is depth 1 and an entry depth 2, so a third open bracket is refused before the
    // parser runs. depth is unsigned, so a stray closing bracket has to stop at 0 instead of
    // wrapping.
    if (text[i] == '[' || text[i] == '{') ++depth;
    if (text[i] == ']' || text[i] == '}') depth = depth > 0 ? depth - 1 : 0;
    if (depth > 2) {
      Log::Error(file + ": expected a list of touch entries");
      return false;
    }
  }
  // The last argument turns exceptions off; bad text comes back as a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error(file + ": not valid JSON");
    return false;
  }
  if (!doc.is_array()) {
    Log::Error(file + ": expected a list of touch entries");
    return false;
  }
  if (doc.size() > kMaxEntries) {
    Log::Error(file + ": more than " + std::to_string(kMaxEntries) + " touch entries");
    return false;
  }
  std::vector<InputScriptEntry> entries;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    // Returns false so that each check can log and leave in a single statement.
    auto fail = [&](const char* problem) {
      Log::Error(file + ": entry " + std::to_string(i) + ": " + problem);
      return false;
    };
    if (!e.is_object()) return fail("not an object");
    // Frames count in an int; a larger number would wrap.
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0 ||
        e["frame"].get<unsigned long long>() > static_cast<unsigned long long>(kMaxFrame))
      return fail("\"frame\" must be a whole number from 0 to 2147483647");
    if (!e.contains("touch") || !e["touch"].is_string()) return fail("\"touch\" must be \"down\", \"up\" or \"move\"");
    std::string touch = e["touch"].get<std::string>();
    InputScriptEntry entry;
    if (touch == "down") entry.action = InputScriptEntry::Action::Down;
    else if (touch == "up") entry.action = InputScriptEntry::Action::Up;
    else if (touch == "move") entry.action = InputScriptEntry::Action::Move;
    else return fail("\"touch\" must be \"down\", \"up\" or \"move\"");
    // The type tests come first because get would throw on a string, and the range is tested as
    // double before the value is narrowed to float.
    if (!e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number() ||
        std::abs(e["x"].get<double>()) > kMaxCoordinate || std::abs(e["y"].get<double>()) > kMaxCoordinate)
      return fail("\"x\" and \"y\" must be numbers within 1000000 pixels");
    // Cannot lose anything: the check above limits the number to the range of an int.
    entry.frame = static_cast<int>(e["frame"].get<long long>());
    entry.x = e["x"].get<float>();
    entry.y = e["y"].get<float>();
    entries.push_back(entry);
  }
  // InputSystem::FrameStart stops at the first entry that is not due, so it needs frame order.
  // Stability keeps a press and release of one frame in file order: frames 5 down, 3 move, 5 up
  // become 3 move, 5 down, 5 up.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  out = std::move(entries);
  return true;
}

bool InputScript::Load(const std::string& path, std::vector<InputScriptEntry>& out) {
  // The deleter closes the file on every return path.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) {
    Log::Error(path + ": cannot open the input script");
    return false;
  }
  // Read no more than a script may hold: a device or a huge file must not fill the memory.
  std::string text;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
    text.append(chunk, got);
    // Tested after each chunk, so the text never exceeds the limit by more than one chunk.
    if (text.size() > kMaxBytes) {
      Log::Error(path + ": the input script is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
      return false;
    }
  }
  // fread returns 0 both at the end and on an error; without this test a partly read file would go
  // to Parse.
  if (std::ferror(in.get())) {
    Log::Error(path + ": cannot read the input script");
    return false;
  }
  return Parse(text, path, out);
}

std::string InputScript::Write(const std::vector<InputScriptEntry>& entries) {
  // One entry a line keeps recordings readable and diffable.
  std::string text = "[\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    nlohmann::json j;
    j["frame"] = e.frame;
    j["touch"] = e.action == InputScriptEntry::Action::Down ? "down" : e.action == InputScriptEntry::Action::Up ? "up" : "move";
    j["x"] = e.x;
    j["y"] = e.y;
    // JSON allows no comma after the last entry. An empty list gives just the two brackets, which
    // Parse reads back as no entries.
    text += "  " + j.dump() + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return text + "]\n";
}

bool InputScript::Save(const std::string& path, const std::vector<InputScriptEntry>& entries) {
  std::string error;
  if (!ReplaceFile(path, Write(entries), error)) {
    Log::Error(path + ": cannot write the input recording (" + error + ")");
    return false;
  }
  return true;
}

}  // namespace engine
