#pragma once
// One level: the ordered floor records the stage is built from.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/stage/LineType.h"

class LevelTable {
 public:
  struct Floor {
    LineType lineType = LineType::Building;
    int slopeAngle = 0;
    int step = 0;
    int horizontalAngle = 0;
    /// Template path of the floor's gimmick; empty for none.
    std::string myGimmick;
    int freeParam1 = 0;
    int freeParam2 = 0;
    float freeParam3 = 0.0f;

    Floor() = default;
    Floor(LineType type, int slope) : lineType(type), slopeAngle(slope) {}
  };

  LevelTable() : floorList(std::make_shared<std::vector<Floor>>()) {}

  /// Asset name, for the build log.
  std::string name;
  std::shared_ptr<std::vector<Floor>> floorList;

  int MaxFloorCount() const { return static_cast<int>(floorList->size()); }
  /// Shares org's floor list (the list itself is not duplicated).
  void Copy(const LevelTable& org) { floorList = org.floorList; }

  /// The level table at an asset path, cached; none (with one error line) when the asset is
  /// missing or is not a level table.
  static std::shared_ptr<LevelTable> Load(const std::string& path);
  /// From a parsed object with a "floorList"; broken records are reported as
  /// "<file>: <where>.floorList[i]: <problem>" and skipped. None when it is not a level table.
  static std::shared_ptr<LevelTable> FromJson(const nlohmann::json& j, const std::string& file,
                                              const std::string& where, const std::string& defaultName);
  /// Forgets the cached tables (after the assets folder changed).
  static void ClearCache();
};
