/*
 * Fills one garage page from its data and tracks which of its items is highlighted. A locked page
 * shows the lock text and leaves the items as they were; an open one fills up to three slots and
 * hides the rest. Item clicks come in with a slot index and leave with the page index added.
 */
#include "game/ui/garage/UIGarageCarPageCell.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"

CROSSWAY_REGISTER_COMPONENT(UIGarageCarPageCell);

UIGarageCarItem* UIGarageCarPageCell::Item(int index) const {
  switch (index) {
    case 0: return item1.get();
    case 1: return item2.get();
    case 2: return item3.get();
    default: return nullptr;
  }
}

void UIGarageCarPageCell::Awake() {
  for (int i = 0; i < kCars; ++i)
    if (UIGarageCarItem* item = Item(i)) {
      // The slot number set here is what the item sends back with its click.
      item->ItemIndex = i;
      item->onCarItemClick.Add(this, &UIGarageCarPageCell::OnCarItemClick);
    }
}

void UIGarageCarPageCell::Fill(int pageIndex, const GaragePageData& page, int focusCarId) {
  PageIndex = pageIndex;
  highlightIndex = -1;
  if (carContainer) carContainer->SetActive(page.IsOpened);
  if (lockPanel) lockPanel->SetActive(!page.IsOpened);
  if (!page.IsOpened) {
    if (lockTxt)
      lockTxt->setText(Localization::Instance()->GetString(Language::GARAGE_PAGE_REQUIRE_CAR_COUNT, {page.RequireCar}));
    return;
  }
  // An open page has to come with a car list, which may be shorter than three: two cars fill slots
  // 0 and 1 and hide slot 2.
  const auto& cars = *page.CarDataList;
  const int shown = std::min(static_cast<int>(cars.size()), kCars);
  for (int i = 0; i < kCars; ++i) {
    UIGarageCarItem* item = Item(i);
    if (!item) continue;
    item->gameObject()->SetActive(i < shown);
    if (i >= shown) continue;
    const bool focus = cars[i].ConfigItem->Id() == focusCarId;
    item->Fill(cars[i], focus);
    if (focus) highlightIndex = i;
  }
}

void UIGarageCarPageCell::OnCarItemClick(int itemIndex) {
  // The tapped item has already switched itself on, so only the earlier one is switched off.
  if (highlightIndex >= 0 && highlightIndex != itemIndex)
    if (UIGarageCarItem* prev = Item(highlightIndex)) prev->SetHighlighted(false);
  highlightIndex = itemIndex;
  onGarageCarItemClick.Invoke(PageIndex, itemIndex);
}

void UIGarageCarPageCell::Reflect(engine::FieldVisitor& v) {
  v.Field("item1", item1);
  v.Field("item2", item2);
  v.Field("item3", item3);
  v.Field("carContainer", carContainer);
  v.Field("lockPanel", lockPanel);
  v.Field("lockTxt", lockTxt);
}
