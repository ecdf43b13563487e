#pragma once
// Record of a prize of the chests and the mystery award: cells in the order of the fields below, after the id.

#include <memory>
#include <vector>
#include <string>

#include "game/config/ConfigItem.h"

class ConfigBonusPoolItem : public ConfigItem {
 public:
  int Prop() const { return prop_; }
  int Num() const { return num_; }
  const std::string& Tex() const { return tex_; }
  int GeneralBox() const { return generalBox_; }
  int ExquisiteBox() const { return exquisiteBox_; }
  int LuckBox() const { return luckBox_; }

  using Pool = std::vector<std::shared_ptr<const ConfigBonusPoolItem>>;
  using Weight = int (ConfigBonusPoolItem::*)() const;
  /// The chests' draw: over the rows whose weight is not 0, in order, r uniform in [0, sum);
  /// the first row whose running range holds r (the first of the pool if none does).
  /// None for an empty pool.
  static std::shared_ptr<const ConfigBonusPoolItem> DrawByWeight(const Pool& rows, Weight weight);
  /// The rows with a non-zero weight, in order.
  static Pool PoolOf(const Pool& rows, Weight weight);

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    prop_ = row.Int(1);
    num_ = row.Int(2);
    tex_ = row.Text(3);
    generalBox_ = row.Int(4);
    exquisiteBox_ = row.Int(5);
    luckBox_ = row.Int(6);
  }

 private:
  int prop_ = 0;
  int num_ = 0;
  std::string tex_;
  int generalBox_ = 0;
  int exquisiteBox_ = 0;
  int luckBox_ = 0;
};
