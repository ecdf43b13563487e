/*
 * Shows one car and turns a tap on it into a click event carrying the item's index. Fill writes
 * the picture, medals and price from the car data; a tap switches the toggle on and raises its
 * onClick, which the item passes on as onCarItemClick. Awake must have connected the two for taps
 * to get through.
 */
#include "game/ui/garage/UIGarageCarItem.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/economy/AchievementManager.h"

CROSSWAY_REGISTER_COMPONENT(UIGarageCarToggle);
CROSSWAY_REGISTER_COMPONENT(UIGarageCarItem);

void UIGarageCarToggle::OnPointerClick(engine::ui::PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Tap();
}

// Fill and SetHighlighted change the state without coming through here, so only a tap raises
// onClick.
void UIGarageCarToggle::Tap() {
  if (isOn()) return;
  setIsOn(true);
  onClick.Invoke();
}

void UIGarageCarItem::Awake() {
  if (carToggle) carToggle->onClick.Add(this, &UIGarageCarItem::OnToggleClick);
}

void UIGarageCarItem::Fill(const GarageCarData& car, bool highlighted) {
  if (carImage) {
    carImage->setSpritePath("Car/Sprites/" + car.ConfigItem->Icon());
    carImage->setColor(car.HasCar ? engine::Color::white() : engine::Color::black());
  }
  // The count is capped at three medals, and a car not owned has none lit.
  const int lit =
      car.HasCar ? std::min(AchievementManager::Instance()->GetCarTrophyCount(car.ConfigItem->Id()), kMedals) : 0;
  // The counter moves on only for a medal that exists: with two to light and medal2 missing,
  // medal1 and medal3 are lit.
  int i = 0;
  for (auto* medal : {medal1.get(), medal2.get(), medal3.get()})
    if (medal) medal->SetIsOnWithoutNotify(i++ < lit);
  if (medalContainer) medalContainer->SetActive(car.HasCar);
  if (chipContainer) chipContainer->SetActive(!car.HasCar);
  if (priceTxt && !car.HasCar) priceTxt->setText(std::to_string(car.ConfigItem->Chip()));
  SetHighlighted(highlighted);
}

void UIGarageCarItem::SetHighlighted(bool on) {
  if (carToggle) carToggle->SetIsOnWithoutNotify(on);
}

int UIGarageCarItem::litMedals() const {
  int lit = 0;
  for (auto* medal : {medal1.get(), medal2.get(), medal3.get()})
    if (medal && medal->isOn()) ++lit;
  return lit;
}

void UIGarageCarItem::Reflect(engine::FieldVisitor& v) {
  v.Field("carToggle", carToggle);
  v.Field("carImage", carImage);
  v.Field("medal1", medal1);
  v.Field("medal2", medal2);
  v.Field("medal3", medal3);
  v.Field("medalContainer", medalContainer);
  v.Field("chipContainer", chipContainer);
  v.Field("priceTxt", priceTxt);
  v.Field("ItemIndex", ItemIndex);
}
