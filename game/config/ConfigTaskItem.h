/*
 * Turns one table row into typed fields: Init copies the cells once, and the getters only read
 * them back. Before Init the numbers are 0 and the text is empty.
 */
#pragma once
// Record of a task of a chain: cells in the order of the fields below, after the id.

#include <string>

#include "game/config/ConfigItem.h"

class ConfigTaskItem : public ConfigItem {
 public:
  int Type() const { return type_; }
  int PrevTaskId() const { return prevTaskId_; }
  int NextTaskId() const { return nextTaskId_; }
  int Value() const { return value_; }
  const std::string& Tex() const { return tex_; }
  int ItemId() const { return itemId_; }
  int Num() const { return num_; }
  int Title() const { return title_; }
  int Desc() const { return desc_; }

  void Init(const ConfigRow& row) override {
    ConfigItem::Init(row);
    // Cell numbers are positions with the id at 0, so a column added in the middle of the data
    // shifts every later index here.
    type_ = row.Int(1);
    prevTaskId_ = row.Int(2);
    nextTaskId_ = row.Int(3);
    value_ = row.Int(4);
    tex_ = row.Text(5);
    itemId_ = row.Int(6);
    num_ = row.Int(7);
    title_ = row.Int(8);
    desc_ = row.Int(9);
  }

 private:
  int type_ = 0;
  int prevTaskId_ = 0;
  int nextTaskId_ = 0;
  int value_ = 0;
  std::string tex_;
  int itemId_ = 0;
  int num_ = 0;
  int title_ = 0;
  int desc_ = 0;
};
