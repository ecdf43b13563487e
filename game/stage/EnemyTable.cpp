/*
 * Turns the JSON list of traffic kinds into entries with their colour textures, and looks up
 * entries and random textures from it. FromJson drops an entry whose kind or list is unusable but
 * keeps going, so the table can hold fewer entries than the file.
 */
#include "game/stage/EnemyTable.h"

#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "game/stage/JsonFields.h"

using Korvane::SpawnerType;

const std::string& EnemyTable::EnemyInfo::GetRandomTexturePath() const {
  return colorVariationList[engine::Random::Range(0, MaxColorVariationCount())];
}

std::shared_ptr<engine::Texture2D> EnemyTable::EnemyInfo::GetRandomTexture() const {
  return engine::Texture2D::Load(GetRandomTexturePath());
}

// The pointer leads into infoList, so it is good only while that list is unchanged.
const EnemyTable::EnemyInfo* EnemyTable::GetEnemyInfo(SpawnerType type) const {
  for (const auto& info : infoList)
    if (info.type == type) return &info;
  return nullptr;
}

EnemyTable EnemyTable::FromJson(const nlohmann::json& j, const std::string& file, const std::string& where) {
  using namespace stage_json;
  EnemyTable table;
  if (!j.is_object() || !j.contains("infoList") || !j["infoList"].is_array()) {
    Report(file, where, "expected {\"infoList\": [...]}");
    return table;
  }
  const auto& list = j["infoList"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = where + ".infoList[" + std::to_string(i) + "]";
    const auto& e = list[i];
    // An absent type comes back as the fallback Null, not as none, which is why the key's presence
    // is checked as well.
    auto type = e.is_object() ? Enum<SpawnerType>(e, "type", SpawnerType::Null) : std::nullopt;
    if (!type || !e.contains("type")) {
      Report(file, at,
             e.is_object() && e.contains("type") ? "unknown traffic kind '" + Text(e["type"]) + "'"
                                                 : "expected an object with a type");
      continue;
    }
    EnemyInfo info;
    info.type = *type;
    // An absent or null list leaves the entry without variations. A value that is not a list drops
    // the whole entry, while a single bad item is merely left out.
    if (auto c = e.find("colorVariationList"); c != e.end() && !c->is_null()) {
      if (!c->is_array()) {
        Report(file, at, "colorVariationList: expected a list of texture paths");
        continue;
      }
      for (const auto& t : *c)
        if (t.is_string())
          info.colorVariationList.push_back(t.get<std::string>());
        else
          Report(file, at, "colorVariationList: " + t.dump() + " is not a texture path");
    }
    table.infoList.push_back(std::move(info));
  }
  return table;
}
