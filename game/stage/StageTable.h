#pragma once
// A level list: which level table each level number plays, and the traffic colours.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "game/stage/EnemyTable.h"
#include "game/stage/LevelTable.h"

enum class StageType { Classic = 0 };

template <>
struct engine::EnumNames<StageType> {
  static constexpr EnumName<StageType> values[] = {{"Classic", StageType::Classic}};
};

class StageTable {
 public:
  struct StageInfo {
    int id = 0;
    /// May be none: that level is then generated.
    std::shared_ptr<LevelTable> levelTable;
  };

  StageType stageType = StageType::Classic;
  EnemyTable enemyTable;
  std::vector<StageInfo> levelList;

  int MaxLevel() const { return static_cast<int>(levelList.size()); }

  /// Beyond the authored range: entries 1 .. n-1 repeat by list position (entry 0 is never
  /// chosen). A list of one entry always gives that entry; an empty list gives none.
  std::shared_ptr<LevelTable> GetLevelTable(int currentLevel) const;
  /// The table of the first entry with that id, or none.
  std::shared_ptr<LevelTable> GetTargetLevelTable(int levelNumber) const;

  /// The level list at an asset path, cached; none (and one error line) when missing or not a list.
  static std::shared_ptr<StageTable> Load(const std::string& path);
  /// From JSON text; `file` names the source in messages.
  static std::shared_ptr<StageTable> Parse(const std::string& text, const std::string& file);
  static void ClearCache();
};
