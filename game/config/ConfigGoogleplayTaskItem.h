#pragma once
// Record of a game-service achievement: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

class ConfigGoogleplayTaskItem : public ConfigItem {
 public:
  int Type() const { return type_; }
  int Value() const { return value_; }
  const std::string& GoogleKey() const { return googleKey_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    type_ = row.Int(1);
    value_ = row.Int(2);
    googleKey_ = row.Text(3);
  }

 private:
  int type_ = 0;
  int value_ = 0;
  std::string googleKey_;
};
