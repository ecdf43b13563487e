#pragma once
// Record of a reward kind's name, description and prop price: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

class ConfigPropItem : public ConfigItem {
 public:
  int Name() const { return name_; }
  int Desc() const { return desc_; }
  int Value() const { return value_; }
  int Limit() const { return limit_; }
  int StoreSwitch() const { return storeSwitch_; }
  int Cost() const { return cost_; }
  int Money() const { return money_; }
  const std::string& Tex() const { return tex_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    name_ = row.Int(1);
    desc_ = row.Int(2);
    value_ = row.Int(3);
    limit_ = row.Int(4);
    storeSwitch_ = row.Int(5);
    cost_ = row.Int(6);
    money_ = row.Int(7);
    tex_ = row.Text(8);
  }

 private:
  int name_ = 0;
  int desc_ = 0;
  int value_ = 0;
  int limit_ = 0;
  int storeSwitch_ = 0;
  int cost_ = 0;
  int money_ = 0;
  std::string tex_;
};
