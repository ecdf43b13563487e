#pragma once
// One garage page: up to three cars, or a lock naming the cars needed to open it.

#include <array>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/economy/GaragePageData.h"
#include "game/ui/garage/UIGarageCarItem.h"

class UIGarageCarPageCell : public engine::Script<UIGarageCarPageCell> {
 public:
  static constexpr int kCars = 3;

  engine::Ref<UIGarageCarItem> item1, item2, item3;
  engine::Ref<engine::GameObject> carContainer;
  engine::Ref<engine::GameObject> lockPanel;
  engine::Ref<engine::ui::Text> lockTxt;
  int PageIndex = 0;
  /// The item switched on; -1 for none.
  int highlightIndex = -1;
  engine::Event<int, int> onGarageCarItemClick;

  /// Shows the page; the item of `focusCarId` is switched on.
  void Fill(int pageIndex, const GaragePageData& page, int focusCarId);
  UIGarageCarItem* Item(int index) const;

  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void OnCarItemClick(int itemIndex);
};
