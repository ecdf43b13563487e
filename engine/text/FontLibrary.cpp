/*
 * Resolves font names to faces through small JSON descriptions and keeps the answer per name, so
 * later requests are a map lookup. Get hangs the default face behind a named one as its fallback,
 * or hands out the default itself when the name cannot be resolved. Clear resets the cache and the
 * default, after which both are read anew on demand.
 */
#include "engine/text/FontLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

FontLibrary::FontLibrary(std::filesystem::path descriptionDir) : dir_(std::move(descriptionDir)) {}

std::shared_ptr<Font> FontLibrary::Default() {
  if (!defaultTried_) {
    // A failed load is remembered too: later calls return null without another attempt until
    // Clear.
    defaultTried_ = true;
    std::error_code ec;
    const char* file = std::filesystem::exists(kDefaultBold, ec) ? kDefaultBold : kDefaultRegular;
    default_ = Font::Load(file, 0);
  }
  return default_;
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& name) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
  const std::filesystem::path path = dir_ / (name + ".json");
  std::shared_ptr<Font> font;
  std::ifstream in(path);
  if (!in) {
    Log::Error("font description " + path.string() + ": not found");
  } else {
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("file") || !json["file"].is_string()) {
      Log::Error("font description " + path.string() + ": not an object with a \"file\" text");
    } else {
      int face = 0;
      if (json.contains("face") && json["face"].is_number_integer()) face = json["face"].get<int>();
      font = Font::Load(json["file"].get<std::string>(), face);
    }
  }
  if (font) {
    if (auto latin = Default(); latin && latin != font) font->setFallback(latin);
  } else {
    font = Default();
  }
  // Stored even when null or the default, so a broken name is not read and logged again.
  fonts_[name] = font;
  return font;
}

void FontLibrary::Clear() {
  fonts_.clear();
  default_.reset();
  defaultTried_ = false;
}

}  // namespace engine
