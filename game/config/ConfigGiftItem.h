#pragma once
// Record of a gift row: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

class ConfigGiftItem : public ConfigItem {
 public:
  int GiftId() const { return giftId_; }
  int Name() const { return name_; }
  int Type() const { return type_; }
  int Price2() const { return price2_; }
  int Des() const { return des_; }
  const std::string& Related() const { return related_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    giftId_ = row.Int(1);
    name_ = row.Int(2);
    type_ = row.Int(3);
    price2_ = row.Int(4);
    des_ = row.Int(5);
    related_ = row.Text(6);
  }

 private:
  int giftId_ = 0;
  int name_ = 0;
  int type_ = 0;
  int price2_ = 0;
  int des_ = 0;
  std::string related_;
};
