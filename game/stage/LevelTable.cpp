/*
 * Builds level tables from JSON and keeps them for the life of the process. Load looks in the
 * cache first, and otherwise reads the asset and hands it to FromJson, which checks each floor
 * record and adds the good ones in order. Callers of the same path share one table, so a change
 * made through one pointer shows for the others.
 */
#include "game/stage/LevelTable.h"

#include <map>

#include "game/stage/JsonFields.h"

namespace {

std::map<std::string, std::shared_ptr<LevelTable>>& Cache() {
  static std::map<std::string, std::shared_ptr<LevelTable>> cache;
  return cache;
}

// "Level/A" gives "A"; a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<LevelTable> LevelTable::FromJson(const nlohmann::json& j, const std::string& file,
                                                 const std::string& where, const std::string& defaultName) {
  using namespace stage_json;
  if (!j.is_object() || !j.contains("floorList") || !j["floorList"].is_array()) {
    Report(file, where, "not a level table (no \"floorList\" list)");
    return nullptr;
  }
  auto table = std::make_shared<LevelTable>();
  table->name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : defaultName;
  const auto& list = j["floorList"];
  table->floorList->reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& f = list[i];
    // The index is the record's place in the file, which can differ from its place in the table
    // once a record has been skipped. With an empty prefix the third record reads "floorList[2]".
    std::string at = where + (where.empty() ? "" : ".") + "floorList[" + std::to_string(i) + "]";
    if (!f.is_object()) {
      Report(file, at, "expected an object");
      continue;
    }
    Floor floor;
    // An absent lineType would quietly come back as Building, so the check below refuses it before
    // the value is used.
    auto lineType = Enum<LineType>(f, "lineType", LineType::Building);
    if (!f.contains("lineType")) {
      Report(file, at, "no lineType");
      continue;
    }
    if (!lineType) {
      Report(file, at, "unknown line type '" + Text(f["lineType"]) + "'");
      continue;
    }
    floor.lineType = *lineType;
    // An absent or null field counts as 0. The whole-number fields accept 3.0 as 3 but refuse 2.5
    // and text.
    auto slope = Int(f, "slopeAngle", 0);
    auto step = Int(f, "step", 0);
    auto heading = Int(f, "horizontalAngle", 0);
    auto p1 = Int(f, "freeParam1", 0);
    auto p2 = Int(f, "freeParam2", 0);
    auto p3 = Float(f, "freeParam3", 0.0f);
    // Only the first bad field is named, even if the record has several; the dereferences further
    // down rely on all six having passed.
    const char* bad = nullptr;
    if (!slope)
      bad = "slopeAngle";
    else if (!step)
      bad = "step";
    else if (!heading)
      bad = "horizontalAngle";
    else if (!p1)
      bad = "freeParam1";
    else if (!p2)
      bad = "freeParam2";
    else if (!p3)
      bad = "freeParam3";
    if (bad) {
      Report(file, at, std::string(bad) + ": expected a number");
      continue;
    }
    if (auto g = f.find("myGimmick"); g != f.end() && !g->is_null()) {
      if (!g->is_string()) {
        Report(file, at, "myGimmick: expected a template path");
        continue;
      }
      floor.myGimmick = g->get<std::string>();
      // The floor still builds, without the gimmick.
      if (engine::Assets::Resolve(floor.myGimmick, {".prefab.json"}).empty()) {
        Report(file, at, "missing gimmick '" + floor.myGimmick + "'");
        floor.myGimmick.clear();
      }
    }
    floor.slopeAngle = *slope;
    floor.step = *step;
    floor.horizontalAngle = *heading;
    floor.freeParam1 = *p1;
    floor.freeParam2 = *p2;
    floor.freeParam3 = *p3;
    table->floorList->push_back(std::move(floor));
  }
  return table;
}

std::shared_ptr<LevelTable> LevelTable::Load(const std::string& path) {
  // The assets folder is part of the key, so the same path under another folder is loaded afresh.
  std::string key = engine::Paths::AssetsDir().string() + "|" + path;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  nlohmann::json j;
  std::string file;
  std::shared_ptr<LevelTable> table;
  if (stage_json::LoadAsset(path, j, file)) table = FromJson(j, file, "", BaseName(path));
  // A failed load is cached as null too: later calls return null without reading or logging again
  // until ClearCache.
  cache[key] = table;
  return table;
}

// Tables still held elsewhere live on through their shared pointers.
void LevelTable::ClearCache() { Cache().clear(); }
