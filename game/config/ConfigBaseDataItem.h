#pragma once
// Record of a single named value: cells in the order of the fields below, after the id.

#include "game/config/ConfigItem.h"

class ConfigBaseDataItem : public ConfigItem {
 public:
  int Value() const { return value_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    value_ = row.Int(1);
  }

 private:
  int value_ = 0;
};
