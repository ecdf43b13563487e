#pragma once
// Record of one car model: cells in the order of the fields below, after the id.

#include <string>
#include <vector>

#include "game/config/ConfigItem.h"

class ConfigVehicleSortItem : public ConfigItem {
 public:
  int Type() const { return type_; }
  int Chip() const { return chip_; }
  int NameId() const { return nameId_; }
  const std::vector<int>& TaskId() const { return taskId_; }
  const std::string& ModelName() const { return modelName_; }
  const std::string& Icon() const { return icon_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    type_ = row.Int(1);
    chip_ = row.Int(2);
    nameId_ = row.Int(3);
    taskId_ = row.IntList(4);
    modelName_ = row.Text(5);
    icon_ = row.Text(6);
  }

 private:
  int type_ = 0;
  int chip_ = 0;
  int nameId_ = 0;
  std::vector<int> taskId_;
  std::string modelName_;
  std::string icon_;
};
