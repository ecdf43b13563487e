#pragma once
// Colour variations per traffic kind, shared by every level of a level list.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/stage/SpawnerType.h"

namespace engine {
class Texture2D;
}

class EnemyTable {
 public:
  struct EnemyInfo {
    Korvane::SpawnerType type = Korvane::SpawnerType::Null;
    /// Texture asset paths.
    std::vector<std::string> colorVariationList;

    int MaxColorVariationCount() const { return static_cast<int>(colorVariationList.size()); }
    bool HasColorVariation() const { return !colorVariationList.empty(); }
    /// Path of a uniformly drawn variation; callers check HasColorVariation first.
    const std::string& GetRandomTexturePath() const;
    /// The texture of a uniformly drawn variation (none when it cannot be loaded).
    std::shared_ptr<engine::Texture2D> GetRandomTexture() const;
  };

  std::vector<EnemyInfo> infoList;

  bool HasEnemyInfo(Korvane::SpawnerType type) const { return GetEnemyInfo(type) != nullptr; }
  /// The first entry of that kind, or none.
  const EnemyInfo* GetEnemyInfo(Korvane::SpawnerType type) const;

  /// From {"infoList": [...]}; broken entries are reported with file and position and skipped.
  static EnemyTable FromJson(const nlohmann::json& j, const std::string& file, const std::string& where);
};
