#pragma once
// The twelve configuration tables, read from the assets "Config/<name>". A table's asset name is
// its field's name between "m_Config" and "Table"; the fields' order is the loading order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigAchievementItem.h"
#include "game/config/ConfigBaseDataItem.h"
#include "game/config/ConfigBonusPoolItem.h"
#include "game/config/ConfigGaragePagingItem.h"
#include "game/config/ConfigGarageRewardItem.h"
#include "game/config/ConfigGiftItem.h"
#include "game/config/ConfigGoogleplayTaskItem.h"
#include "game/config/ConfigPropItem.h"
#include "game/config/ConfigShopItem.h"
#include "game/config/ConfigTable.h"
#include "game/config/ConfigTaskItem.h"
#include "game/config/ConfigVehicleItem.h"
#include "game/config/ConfigVehicleSortItem.h"
#include "game/core/Singleton.h"

class ConfigRequest;

class ConfigManager {
 public:
  /// Reads every table from its asset; a missing or broken asset keeps that table as it was.
  void Load();
  /// A request that loads one table per step; nothing is read yet.
  ConfigRequest LoadAsync();
  /// The parsed asset "Config/<name>", or none after one error line.
  static std::shared_ptr<const ConfigNode> GetJsonNodeFromFile(std::string_view jsonFileName);

  const ConfigTable<ConfigShopItem>& Shop() const { return m_ConfigShopTable; }
  const ConfigTable<ConfigVehicleSortItem>& VehicleSort() const { return m_ConfigVehicleSortTable; }
  const ConfigTable<ConfigPropItem>& Prop() const { return m_ConfigPropTable; }
  const ConfigTable<ConfigGiftItem>& Gift() const { return m_ConfigGiftTable; }
  const ConfigTable<ConfigTaskItem>& Task() const { return m_ConfigTaskTable; }
  const ConfigTable<ConfigGarageRewardItem>& GarageReward() const { return m_ConfigGarageRewardTable; }
  const ConfigTable<ConfigGaragePagingItem>& GaragePaging() const { return m_ConfigGaragePagingTable; }
  const ConfigTable<ConfigBaseDataItem>& BaseData() const { return m_ConfigBaseDataTable; }
  const ConfigTable<ConfigAchievementItem>& Achievement() const { return m_ConfigAchievementTable; }
  const ConfigTable<ConfigBonusPoolItem>& BonusPool() const { return m_ConfigBonusPoolTable; }
  const ConfigTable<ConfigVehicleItem>& Vehicle() const { return m_ConfigVehicleTable; }
  const ConfigTable<ConfigGoogleplayTaskItem>& GoogleplayTask() const { return m_ConfigGoogleplayTaskTable; }

  /// The asset names of the tables, in loading order.
  static std::vector<std::string> TableNames();

 private:
  friend class Korvane::Singleton<ConfigManager>;
  friend class ConfigRequest;
  ConfigManager() = default;

  struct TableField;
  static const std::vector<TableField>& Fields();
  /// Hands the document to the table whose field is "m_Config<name>Table"; false if none is.
  bool ReadTable(std::string_view name, const ConfigNode* node);

  ConfigTable<ConfigShopItem> m_ConfigShopTable;
  ConfigTable<ConfigVehicleSortItem> m_ConfigVehicleSortTable;
  ConfigTable<ConfigPropItem> m_ConfigPropTable;
  ConfigTable<ConfigGiftItem> m_ConfigGiftTable;
  ConfigTable<ConfigTaskItem> m_ConfigTaskTable;
  ConfigTable<ConfigGarageRewardItem> m_ConfigGarageRewardTable;
  ConfigTable<ConfigGaragePagingItem> m_ConfigGaragePagingTable;
  ConfigTable<ConfigBaseDataItem> m_ConfigBaseDataTable;
  ConfigTable<ConfigAchievementItem> m_ConfigAchievementTable;
  ConfigTable<ConfigBonusPoolItem> m_ConfigBonusPoolTable;
  ConfigTable<ConfigVehicleItem> m_ConfigVehicleTable;
  ConfigTable<ConfigGoogleplayTaskItem> m_ConfigGoogleplayTaskTable;
};

/// Step-wise loading: each MoveNext reads the next table.
class ConfigRequest {
 public:
  explicit ConfigRequest(ConfigManager* manager);
  /// False when every table is done (or the next name has no table).
  bool MoveNext();
  /// The name of the table the last step loaded.
  const std::string& Current() const { return current_; }
  void Reset() { m_Index = 0; }

 private:
  ConfigManager* m_ConfigManager;
  std::vector<std::string> m_ProperyNames;
  size_t m_Index = 0;
  std::string current_;
};
