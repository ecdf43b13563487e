#pragma once
// Record of one colour skin of a car: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

class ConfigVehicleItem : public ConfigItem {
 public:
  int Sort() const { return sort_; }
  const std::string& Tex() const { return tex_; }
  const std::string& Color() const { return color_; }
  /// The skin's place (0 to 3) among its car's colour toggles.
  int Slot() const { return Id() % 10; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    sort_ = row.Int(1);
    tex_ = row.Text(2);
    color_ = row.Text(3);
  }

 private:
  int sort_ = 0;
  std::string tex_;
  std::string color_;
};
