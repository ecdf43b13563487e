/*
 * Reads level lists from JSON and answers which level table belongs to a level number, by id or by
 * repeating list position. Load goes through a cache shared by the whole process and leaves the
 * reading to Parse. A broken entry is reported and skipped or kept without a table, so one bad
 * level does not reject the list.
 */
#include "game/stage/StageTable.h"

#include <map>

#include "game/stage/JsonFields.h"

namespace {

std::map<std::string, std::shared_ptr<StageTable>>& Cache() {
  static std::map<std::string, std::shared_ptr<StageTable>> cache;
  return cache;
}

// Cuts at the first dot, so "lists/a.b.json" gives "a".
std::string Stem(const std::string& file) {
  std::string name = std::filesystem::path(file).filename().string();
  auto dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::shared_ptr<LevelTable> StageTable::GetLevelTable(int currentLevel) const {
  int n = MaxLevel();
  if (n == 0) return nullptr;
  if (n == 1) return levelList[0].levelTable;
  int cycle = n - 1;
  // With 5 entries the cycle is 4: level 10 leaves 2 and plays entry 3, level 4 plays entry 1.
  // Adding the cycle before the second remainder keeps negative levels in range: -1 gives entry 4.
  int index = ((currentLevel % cycle) + cycle) % cycle + 1;
  return levelList[index].levelTable;
}

std::shared_ptr<LevelTable> StageTable::GetTargetLevelTable(int levelNumber) const {
  for (const auto& info : levelList)
    if (info.id == levelNumber) return info.levelTable;
  return nullptr;
}

std::shared_ptr<StageTable> StageTable::Parse(const std::string& text, const std::string& file) {
  using namespace stage_json;
  nlohmann::json j;
  if (!engine::ParseJson(text, file, j)) return nullptr;
  if (!j.is_object() || !j.contains("levelList") || !j["levelList"].is_array()) {
    Report(file, "/", "not a level list (no \"levelList\" list)");
    return nullptr;
  }
  auto table = std::make_shared<StageTable>();
  if (auto type = Enum<StageType>(j, "stageType", StageType::Classic))
    table->stageType = *type;
  else
    Report(file, "stageType", "unknown stage type '" + Text(j["stageType"]) + "'");
  if (j.contains("enemyTable")) table->enemyTable = EnemyTable::FromJson(j["enemyTable"], file, "enemyTable");

  const auto& list = j["levelList"];
  table->levelList.reserve(list.size());
  std::string stem = Stem(file);
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string at = "levelList[" + std::to_string(i) + "]";
    auto id = e.is_object() && e.contains("id") ? Int(e, "id", 0) : std::nullopt;
    if (!id) {
      Report(file, at, "expected an object with an integer id");
      // A skipped entry moves the later ones up, which changes the positions GetLevelTable counts
      // by.
      continue;
    }
    at += " (id " + std::to_string(*id) + ")";
    StageInfo info;
    info.id = *id;
    if (auto lt = e.find("levelTable"); lt != e.end() && !lt->is_null()) {
      if (lt->is_string()) {
        info.levelTable = LevelTable::Load(lt->get<std::string>());
        if (!info.levelTable) Report(file, at, "level table '" + lt->get<std::string>() + "' cannot be used");
      } else {
        info.levelTable = LevelTable::FromJson(*lt, file, at + ".levelTable", stem + "/" + std::to_string(*id));
      }
    }
    // The entry is added even when its table is null, so the id stays listed and the positions of
    // the others hold.
    table->levelList.push_back(std::move(info));
  }
  return table;
}

std::shared_ptr<StageTable> StageTable::Load(const std::string& path) {
  // The assets directory is part of the key, so the same path under another directory is loaded
  // separately.
  std::string key = engine::Paths::AssetsDir().string() + "|" + path;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<StageTable> table;
  if (auto text = engine::Assets::LoadText(path)) table = Parse(*text, stage_json::DisplayName(path));
  // A failed load is stored as null too, so it is not tried or reported again until ClearCache.
  cache[key] = table;
  return table;
}

// Tables already handed out live on through their shared pointers.
void StageTable::ClearCache() { Cache().clear(); }
