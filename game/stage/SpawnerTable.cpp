/*
 * Reads the pool table from JSON and finds entries by kind. Load looks in a static cache first,
 * then passes the text to Parse, which rejects a file of the wrong shape as a whole but skips
 * faulty entries one by one.
 */
#include "game/stage/SpawnerTable.h"

#include <map>

#include "game/stage/JsonFields.h"

namespace Korvane {

namespace {
std::map<std::string, std::shared_ptr<SpawnerTable>>& Cache() {
  static std::map<std::string, std::shared_ptr<SpawnerTable>> cache;
  return cache;
}
}  // namespace

const SpawnerInfo* SpawnerTable::Find(SpawnerType type) const {
  // The result points into infoList, so it holds only while the table lives and its list is
  // unchanged.
  for (const auto& info : infoList)
    if (info.type == type) return &info;
  return nullptr;
}

std::shared_ptr<SpawnerTable> SpawnerTable::Parse(const std::string& text, const std::string& file) {
  using namespace stage_json;
  nlohmann::json j;
  if (!engine::ParseJson(text, file, j)) return nullptr;
  // The order matters: indexing comes last, since on a value that is not an object it would throw.
  if (!j.is_object() || !j.contains("infoList") || !j["infoList"].is_array()) {
    Report(file, "", "not a pool table (no \"infoList\" list)");
    return nullptr;
  }
  auto table = std::make_shared<SpawnerTable>();
  const auto& list = j["infoList"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string at = "infoList[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("type")) {
      Report(file, at, "expected an object with a type");
      continue;
    }
    auto type = Enum<SpawnerType>(e, "type", SpawnerType::Null);
    if (!type) {
      Report(file, at, "unknown pool kind '" + Text(e["type"]) + "'");
      continue;
    }
    at += " (" + EnumUtil::GetString(*type) + ")";
    SpawnerInfo info;
    info.type = *type;
    // Optional: when it is absent or not a string the entry is still kept.
    if (auto s = e.find("spawerScript"); s != e.end() && s->is_string()) info.spawerScript = s->get<std::string>();
    auto t = e.find("template");
    if (t == e.end() || !t->is_string() || t->get<std::string>().empty()) {
      Report(file, at, "expected a template path");
      continue;
    }
    info.templatePath = t->get<std::string>();
    if (engine::Assets::Resolve(info.templatePath, {".prefab.json"}).empty()) {
      Report(file, at, "missing template '" + info.templatePath + "'");
      continue;
    }
    table->infoList.push_back(std::move(info));
  }
  return table;
}

std::shared_ptr<SpawnerTable> SpawnerTable::Load(const std::string& path) {
  // The assets folder is part of the key, so a table from one folder is not returned for the same
  // path in another.
  std::string key = engine::Paths::AssetsDir().string() + "|" + path;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<SpawnerTable> table;
  if (auto text = engine::Assets::LoadText(path)) table = Parse(*text, stage_json::DisplayName(path));
  // A failed load is stored as null too, so it is neither retried nor reported again until
  // ClearCache.
  cache[key] = table;
  return table;
}

// Tables still held elsewhere stay alive through their shared pointers; only the next Load reads
// afresh.
void SpawnerTable::ClearCache() { Cache().clear(); }

}  // namespace Korvane
