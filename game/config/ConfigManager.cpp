/*
 * Loads JSON assets into the configuration tables, driven by one list that ties each field's name
 * to its reader. The names come from that list, GetJsonNodeFromFile turns a name into a parsed
 * document or null, and ReadTable finds the field again and fills it. Load runs this for all
 * tables in one call, while ConfigRequest does one table per MoveNext.
 */
#include "game/config/ConfigManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Json.h"
#include "engine/core/Log.h"

// A plain function pointer is enough for the reader because the macro's lambda captures nothing
// and gets the manager as an argument.
struct ConfigManager::TableField {
  const char* field;
  void (*read)(ConfigManager&, const ConfigNode*);
};

// The field's own identifier becomes the string, so renaming a field also changes the asset it is
// read from.
#define CONFIG_TABLE_FIELD(member) \
  TableField { #member, [](ConfigManager& m, const ConfigNode* n) { m.member.ReadFromJson(n); } }

namespace {
std::string AssetNameOf(std::string_view field) {
  constexpr std::string_view prefix = "m_Config", suffix = "Table";
  // "m_ConfigShopTable" gives "Shop"; a bare "m_ConfigTable" has nothing between the two parts and
  // gives an empty name, which TableNames leaves out.
  if (field.size() <= prefix.size() + suffix.size() || !field.starts_with(prefix) || !field.ends_with(suffix))
    return {};
  return std::string(field.substr(prefix.size(), field.size() - prefix.size() - suffix.size()));
}
}  // namespace

const std::vector<ConfigManager::TableField>& ConfigManager::Fields() {
  static const std::vector<TableField> fields = {
        CONFIG_TABLE_FIELD(m_ConfigShopTable),           CONFIG_TABLE_FIELD(m_ConfigVehicleSortTable),
        CONFIG_TABLE_FIELD(m_ConfigPropTable),           CONFIG_TABLE_FIELD(m_ConfigGiftTable),
        CONFIG_TABLE_FIELD(m_ConfigTaskTable),           CONFIG_TABLE_FIELD(m_ConfigGarageRewardTable),
        CONFIG_TABLE_FIELD(m_ConfigGaragePagingTable),   CONFIG_TABLE_FIELD(m_ConfigBaseDataTable),
        CONFIG_TABLE_FIELD(m_ConfigAchievementTable),    CONFIG_TABLE_FIELD(m_ConfigBonusPoolTable),
        CONFIG_TABLE_FIELD(m_ConfigVehicleTable),        CONFIG_TABLE_FIELD(m_ConfigGoogleplayTaskTable),
  };
  return fields;
}
#undef CONFIG_TABLE_FIELD

std::vector<std::string> ConfigManager::TableNames() {
  std::vector<std::string> names;
  for (const auto& f : Fields())
    if (auto name = AssetNameOf(f.field); !name.empty()) names.push_back(std::move(name));
  return names;
}

bool ConfigManager::ReadTable(std::string_view name, const ConfigNode* node) {
  const std::string field = "m_Config" + std::string(name) + "Table";
  for (const auto& f : Fields()) {
    if (field != f.field) continue;
    f.read(*this, node);
    // True means the field exists, even when the node was null and the table kept its records.
    return true;
  }
  return false;
}

std::shared_ptr<const ConfigNode> ConfigManager::GetJsonNodeFromFile(std::string_view jsonFileName) {
  const std::string path = "Config/" + std::string(jsonFileName);
  auto text = engine::Assets::TryLoadText(path);
  if (!text) {
    engine::Log::Error("未找到'" + std::string(jsonFileName) + "'配置文件");
    return nullptr;
  }
  std::string file = engine::Assets::Resolve(path, {".json", ".txt", ".bytes"}).string();
  // Depth is measured on the raw text, so a document nested too deep is turned away before a tree
  // is built.
  if (engine::JsonNestingDepth(*text) > engine::kMaxJsonDepth) {
    engine::Log::Error(file + ": nested deeper than " + std::to_string(engine::kMaxJsonDepth) +
                       " levels; the table keeps its records");
    return nullptr;
  }
  try {
    auto doc = std::make_shared<ConfigNode>(ConfigNode::parse(*text));
    // A lone value such as 42 is valid JSON; passed on, it would replace the table with an empty
    // one. An empty array does pass, and empties it.
    if (!doc->is_array() && !doc->is_object()) {
      engine::Log::Error(file + ": holds no rows (the top level is neither an array nor an object)");
      return nullptr;
    }
    return doc;
  } catch (const nlohmann::json::parse_error& e) {
    int line = 0, column = 0;
    // The parser counts bytes from one and the offset here starts at zero; the test keeps a 0 from
    // wrapping round.
    engine::LineAndColumn(*text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    engine::Log::Error(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": not valid JSON; the table keeps its records");
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond range and the like.
    engine::Log::Error(file + ": " + engine::JsonProblem(e) + "; the table keeps its records");
    return nullptr;
  }
}

void ConfigManager::Load() {
  // The temporary pointer keeps the document alive until ReadTable returns.
  for (const auto& name : TableNames()) ReadTable(name, GetJsonNodeFromFile(name).get());
}

ConfigRequest ConfigManager::LoadAsync() { return ConfigRequest(this); }

// The manager is not owned and must outlive the request.
ConfigRequest::ConfigRequest(ConfigManager* manager) : m_ConfigManager(manager), m_ProperyNames(ConfigManager::TableNames()) {}

bool ConfigRequest::MoveNext() {
  if (m_Index >= m_ProperyNames.size()) return false;
  const std::string& name = m_ProperyNames[m_Index];
  auto node = ConfigManager::GetJsonNodeFromFile(name);
  // A failed asset gives a null node and the step still counts; only an unknown name stops here,
  // with the index and current name unchanged.
  if (!m_ConfigManager->ReadTable(name, node.get())) return false;
  current_ = name;
  ++m_Index;
  return true;
}
