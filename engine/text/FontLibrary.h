#pragma once
// Fonts by name. A name resolves through its description "<dir>/<name>.json",
// {"file": "/usr/share/fonts/...", "face": 0}, loaded on first request only (the CJK files are
// large). Every named face falls back to the Latin default for the characters it lacks.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/Font.h"

namespace engine {

class FontLibrary {
 public:
  /// `descriptionDir` holds the font descriptions (the assets' Font folder).
  explicit FontLibrary(std::filesystem::path descriptionDir);

  /// The named face; the default face (and one error line) if its description is missing or
  /// broken. A failed name is not tried again.
  std::shared_ptr<Font> Get(const std::string& name);
  /// The Latin face: Noto Sans Bold, else Noto Sans Regular; none if neither exists.
  std::shared_ptr<Font> Default();
  bool IsLoaded(const std::string& name) const { return fonts_.count(name) != 0; }
  /// Drops every loaded face except those still held elsewhere.
  void Clear();

  static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
  static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

 private:
  std::filesystem::path dir_;
  std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
  std::shared_ptr<Font> default_;
  bool defaultTried_ = false;
};

}  // namespace engine
