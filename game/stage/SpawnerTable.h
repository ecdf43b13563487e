#pragma once
// The pool table: which template each pool kind instantiates.

#include <memory>
#include <string>
#include <vector>

#include "game/stage/SpawnerType.h"

namespace Korvane {

struct SpawnerInfo {
  SpawnerType type = SpawnerType::Null;
  /// Not read.
  std::string spawerScript;
  /// Template asset path.
  std::string templatePath;
};

class SpawnerTable {
 public:
  static constexpr const char* PATH = "Settings/SpawnerTable";

  std::vector<SpawnerInfo> infoList;

  /// The first entry of that kind, or none.
  const SpawnerInfo* Find(SpawnerType type) const;

  /// Cached. None (and one error line) when missing or not a pool table. Entries with an unknown
  /// kind or a template that does not exist are reported one line each and left out.
  static std::shared_ptr<SpawnerTable> Load(const std::string& path = PATH);
  static std::shared_ptr<SpawnerTable> Parse(const std::string& text, const std::string& file);
  static void ClearCache();
};

}  // namespace Korvane
