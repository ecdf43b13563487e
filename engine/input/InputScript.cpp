#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

bool InputScript::Parse(std::string_view text, const std::string& file, std::vector<InputScriptEntry>& out) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error(file + ": not valid JSON");
    return false;
  }
  if (!doc.is_array()) {
    Log::Error(file + ": expected a list of touch entries");
    return false;
  }
  std::vector<InputScriptEntry> entries;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    auto fail = [&](const char* problem) {
      Log::Error(file + ": entry " + std::to_string(i) + ": " + problem);
      return false;
    };
    if (!e.is_object()) return fail("not an object");
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
      return fail("\"frame\" must be a whole number >= 0");
    if (!e.contains("touch") || !e["touch"].is_string()) return fail("\"touch\" must be \"down\", \"up\" or \"move\"");
    std::string touch = e["touch"].get<std::string>();
    InputScriptEntry entry;
    if (touch == "down") entry.action = InputScriptEntry::Action::Down;
    else if (touch == "up") entry.action = InputScriptEntry::Action::Up;
    else if (touch == "move") entry.action = InputScriptEntry::Action::Move;
    else return fail("\"touch\" must be \"down\", \"up\" or \"move\"");
    if (!e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())
      return fail("\"x\" and \"y\" must be numbers");
    entry.frame = static_cast<int>(e["frame"].get<long long>());
    entry.x = e["x"].get<float>();
    entry.y = e["y"].get<float>();
    entries.push_back(entry);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  out = std::move(entries);
  return true;
}

bool InputScript::Load(const std::string& path, std::vector<InputScriptEntry>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path + ": cannot open the input script");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path, out);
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
    text += "  " + j.dump() + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return text + "]\n";
}

bool InputScript::Save(const std::string& path, const std::vector<InputScriptEntry>& entries) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << Write(entries);
  if (!out) {
    Log::Error(path + ": cannot write the input recording");
    return false;
  }
  return true;
}

}  // namespace engine
