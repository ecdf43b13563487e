#pragma once
// The base of every configuration record: cell 0 is the id, the table's key.

#include "game/config/ConfigRow.h"

class ConfigItem {
 public:
  virtual ~ConfigItem() = default;
  int Id() const { return id_; }
  virtual void Init(const ConfigRow& row) { id_ = row.Int(0); }

 private:
  int id_ = 0;
};
