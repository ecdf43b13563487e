#pragma once
// Record of shop offers: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

/// How an offer is paid: through the store (coin packs) or with gold.
enum class CurrencyType { UNKNOWN = 0, IAP = 1, Coin = 2 };

class ConfigShopItem : public ConfigItem {
 public:
  const std::string& Key() const { return key_; }
  int CurrencyType() const { return currencyType_; }
  float Price() const { return price_; }
  int GiveItem() const { return giveItem_; }
  int Num() const { return num_; }
  const std::string& Picture() const { return picture_; }
  int Desc() const { return desc_; }
  /// The gold a gold-priced offer costs: the price rounded down.
  int GoldPrice() const;

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    key_ = row.Text(1);
    currencyType_ = row.Int(2);
    price_ = row.Float(3);
    giveItem_ = row.Int(4);
    num_ = row.Int(5);
    picture_ = row.Text(6);
    desc_ = row.Int(7);
  }

 private:
  std::string key_;
  int currencyType_ = 0;
  float price_ = 0;
  int giveItem_ = 0;
  int num_ = 0;
  std::string picture_;
  int desc_ = 0;
};
