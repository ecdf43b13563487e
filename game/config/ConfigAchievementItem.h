#pragma once
// Record of a per-car trophy goal: cells in the order of the fields below, after the id.

#include "game/config/ConfigItem.h"

class ConfigAchievementItem : public ConfigItem {
 public:
  int Type() const { return type_; }
  int VehicleId() const { return vehicleId_; }
  int Value() const { return value_; }
  int Cup() const { return cup_; }
  int Desc() const { return desc_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    type_ = row.Int(1);
    vehicleId_ = row.Int(2);
    value_ = row.Int(3);
    cup_ = row.Int(4);
    desc_ = row.Int(5);
  }

 private:
  int type_ = 0;
  int vehicleId_ = 0;
  int value_ = 0;
  int cup_ = 0;
  int desc_ = 0;
};
