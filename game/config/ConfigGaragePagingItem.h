#pragma once
// Record of one garage page: cells in the order of the fields below, after the id.

#include "game/config/ConfigItem.h"

class ConfigGaragePagingItem : public ConfigItem {
 public:
  int AddNum() const { return addNum_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    addNum_ = row.Int(1);
  }

 private:
  int addNum_ = 0;
};
