/*
 * Reads and saves the window's place and the battery saver switch, and caps the frame rate while
 * that switch is on. Reads go through Settings, so an environment variable still outranks what was
 * saved. Both saves edit settings.json as a JSON document, replace it through a temporary file and
 * then drop the cached settings so that the next read sees the change. A successful battery saver
 * save also raises a counter, which tells the frame rate code to read the switch again.
 */
#include "game/persistence/WindowSettings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Files.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "game/persistence/Settings.h"

namespace window_settings {
namespace {

constexpr int kMinSize = 16, kMaxSize = 16384, kMaxCoordinate = 1 << 20;

// The whole text must be the number: from_chars takes no leading space or plus sign, and a JSON
// 1280.0 arrives as "1280.0", stops at the dot and is refused.
std::optional<int> Number(const char* key, int low, int high) {
  auto text = Settings::Get(key);
  if (!text) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  if (ec != std::errc() || end != text->data() + text->size() || v < low || v > high) {
    engine::Log::Warning(std::string("settings: ") + key + ": expected a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + "; ignored");
    return std::nullopt;
  }
  return v;
}

// The match is exact, so "True" reads as false, as does a missing key. A JSON true arrives here as
// the text "true".
bool Flag(const char* key) {
  auto text = Settings::Get(key);
  return text && (*text == "true" || *text == "1" || *text == "yes" || *text == "on");
}

}  // namespace

std::optional<engine::WindowPlacement> LoadWindowPlacement() {
  auto width = Number("window.width", kMinSize, kMaxSize);
  auto height = Number("window.height", kMinSize, kMaxSize);
  if (!width || !height) return std::nullopt;
  engine::WindowPlacement p;
  p.width = *width, p.height = *height;
  p.x = Number("window.x", -kMaxCoordinate, kMaxCoordinate);
  p.y = Number("window.y", -kMaxCoordinate, kMaxCoordinate);
  // The position is all or nothing: an x of 100 without a valid y leaves both unset.
  if (!p.x || !p.y) p.x = p.y = std::nullopt;
  p.fullscreen = Flag("window.fullscreen");
  return p;
}

namespace {

/// Rewrites settings.json through `edit`, keeping everything else in it; false (and one line
/// naming `what`) if the file cannot be read as JSON or written, in which case it is left as it was.
bool EditSettingsFile(const std::function<void(nlohmann::json&)>& edit, const std::string& what) {
  namespace fs = std::filesystem;
  const fs::path file = engine::Paths::DataDir() / "settings.json";
  std::error_code ec;
  nlohmann::json doc = nlohmann::json::object();
  if (fs::exists(file, ec)) {
    auto text = engine::ReadWholeFile(file);
    // No parser message: the file may hold secrets.
    if (text) doc = nlohmann::json::parse(*text, nullptr, false);
    if (!text || doc.is_discarded() || !doc.is_object()) {
      engine::Log::Error(file.string() + ": is not a JSON object; " + what + " is not saved");
      return false;
    }
  }
  edit(doc);

  fs::create_directories(file.parent_path(), ec);
  const fs::path temporary = file.string() + ".tmp";
  {
    // The enclosing block destroys the stream before the rename; otherwise buffered text could
    // still be unwritten when the file takes its final name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out) {
      engine::Log::Error(temporary.string() + ": cannot be written; " + what + " is not saved");
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The file may hold the save's secret: only its owner reads it.
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
  fs::rename(temporary, file, ec);
  if (ec) {
    engine::Log::Error(file.string() + ": cannot be replaced (" + ec.message() + "); " + what + " is not saved");
    fs::remove(temporary, ec);
    return false;
  }
  Settings::Reload();
  return true;
}

/// Flat dotted keys with this prefix would shadow the nested ones written here.
void EraseFlatKeys(nlohmann::json& doc, const std::string& prefix) {
  for (auto it = doc.begin(); it != doc.end();) {
    if (it.key().rfind(prefix, 0) == 0)
      it = doc.erase(it);
    else
      ++it;
  }
}

nlohmann::json& Section(nlohmann::json& doc, const char* name) {
  // Indexing a missing name adds a null, which the next line turns into an empty object. A value
  // of another kind, such as a number, is replaced the same way.
  nlohmann::json& section = doc[name];
  if (!section.is_object()) section = nlohmann::json::object();
  return section;
}

// Goes up with each successful SetBatterySaver and by nothing else, so PacedFrameRate does not
// notice a hand edit of settings.json or a Settings::Reload.
int batterySaverVersion = 0;

}  // namespace

bool SaveWindowPlacement(const engine::WindowPlacement& p) {
  return EditSettingsFile(
      [&p](nlohmann::json& doc) {
        EraseFlatKeys(doc, "window.");
        nlohmann::json& w = Section(doc, "window");
        w["width"] = p.width;
        w["height"] = p.height;
        if (p.x && p.y) {
          w["x"] = *p.x;
          w["y"] = *p.y;
        } else {
          // Otherwise a position from an earlier save would stay beside the new size.
          w.erase("x");
          w.erase("y");
        }
        w["fullscreen"] = p.fullscreen;
      },
      "the window's place");
}

bool SetBatterySaver(bool on) {
  const bool saved = EditSettingsFile(
      [on](nlohmann::json& doc) {
        EraseFlatKeys(doc, "display.batterySaver");
        Section(doc, "display")["batterySaver"] = on;
      },
      "the battery saver");
  if (saved) ++batterySaverVersion;
  return saved;
}

int PacedFrameRate(int target) {
  // Read again only after a change: the frame loop asks every frame.
  static int readAt = -1;
  static bool on = false;
  // readAt starts at -1 and the counter at 0, so the first call reads the setting.
  if (readAt != batterySaverVersion) {
    on = BatterySaver();
    readAt = batterySaverVersion;
  }
  if (!on) return target;
  // A target of 0 or less becomes the cap itself, since std::min would let it through unchanged; a
  // positive target below the cap stays.
  return target > 0 ? std::min(target, kBatterySaverFrameRate) : kBatterySaverFrameRate;
}

bool BatterySaver() { return Flag("display.batterySaver"); }
bool Unpaced() { return Flag("display.unpaced"); }

}  // namespace window_settings
