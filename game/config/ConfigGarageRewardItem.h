#pragma once
// Record of a trophy reward of the garage: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

class ConfigGarageRewardItem : public ConfigItem {
 public:
  int AddCup() const { return addCup_; }
  int Item() const { return item_; }
  int Num() const { return num_; }
  const std::string& Tex() const { return tex_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    addCup_ = row.Int(1);
    item_ = row.Int(2);
    num_ = row.Int(3);
    tex_ = row.Text(4);
  }

 private:
  int addCup_ = 0;
  int item_ = 0;
  int num_ = 0;
  std::string tex_;
};
