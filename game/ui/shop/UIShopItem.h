#pragma once
// One offer of the shop: its picture, the amount it gives and its price. A tap is reported with
// the offer's id.

#include "engine/core/Event.h"
#include "engine/scene/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigShopItem.h"

class UIShopItem : public engine::Script<UIShopItem> {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> iconImg;
  engine::Ref<engine::ui::Text> numTxt;
  engine::Ref<engine::ui::Text> priceTxt;

  engine::Event<int> onItemClick;

  void Awake() override;
  /// Shows an offer: the amount grouped ("N0"), the price in dollars for a coin pack, in plain
  /// gold otherwise.
  void Fill(const ConfigShopItem& item);
  int shopId() const { return shopId_; }
  void Click();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  int shopId_ = 0;
};
