#pragma once
// One gift of the mystery award's board: its icon and amount, the highlight that runs over the
// board during a draw, and the mark of a gift already gotten.

#include <memory>

#include "engine/scene/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigBonusPoolItem.h"

class UIMysteryAwardItem : public engine::Script<UIMysteryAwardItem> {
 public:
  engine::Ref<engine::ui::Image> iconImg;
  engine::Ref<engine::ui::Text> numTxt;
  engine::Ref<engine::GameObject> highlight;
  engine::Ref<engine::GameObject> gotten;

  void Fill(const ConfigBonusPoolItem& item);
  void SetHighlight(bool on);
  void SetGotten(bool on);
  bool highlighted() const { return highlight && highlight->activeSelf(); }
  bool isGotten() const { return gotten && gotten->activeSelf(); }
  int prop() const { return prop_; }
  int num() const { return num_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  int prop_ = 0;
  int num_ = 0;
};
