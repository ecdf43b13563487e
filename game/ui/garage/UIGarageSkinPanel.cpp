/*
 * Offers the skins of one car and splits taps into choosing an owned skin and asking for a locked
 * one. Show keeps a copy of the car and fills the slots; a tapped toggle first asks CheckSkin,
 * which reads that copy, and only a yes leads to onCarSkinChange and the toggle switching on. A
 * locked skin raises onAdUnlock and leaves the selection alone. Show has to run again after an
 * unlock for the video icons to follow.
 */
#include "game/ui/garage/UIGarageSkinPanel.h"

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"

CROSSWAY_REGISTER_COMPONENT(UICarSkinToggle);
CROSSWAY_REGISTER_COMPONENT(UIGarageSkinPanel);

void UICarSkinToggle::OnPointerClick(engine::ui::PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Tap();
}

// Without a check function, or when it refuses, the toggle stays off. The change event goes out
// first, so the panel has switched the earlier toggle off by the time this one goes on.
void UICarSkinToggle::Tap() {
  if (isOn()) return;
  if (!onCheckSkin || !onCheckSkin(ID)) return;
  onCarSkinChange.Invoke(Index, ID);
  SetIsOnWithoutNotify(true);
}

void UICarSkinToggle::Reflect(engine::FieldVisitor& v) {
  // Without this call the fields of the base toggle would not be visited.
  engine::ui::Toggle::Reflect(v);
  v.Field("ID", ID);
  v.Field("Index", Index);
  v.Field("background", background);
  v.Field("adIcon", adIcon);
}

UICarSkinToggle* UIGarageSkinPanel::Toggle(int index) const {
  switch (index) {
    case 0: return toggle1.get();
    case 1: return toggle2.get();
    case 2: return toggle3.get();
    case 3: return toggle4.get();
    default: return nullptr;
  }
}

void UIGarageSkinPanel::Awake() {
  for (int i = 0; i < kSlots; ++i)
    if (UICarSkinToggle* t = Toggle(i)) {
      t->onCheckSkin = [this](int skin) { return CheckSkin(skin); };
      t->onCarSkinChange.Add(this, &UIGarageSkinPanel::OnToggleSkinChange);
    }
}

void UIGarageSkinPanel::Show(const GarageCarData& car, int selectedSkin) {
  car_ = car;
  std::vector<std::shared_ptr<const ConfigVehicleItem>> skins;
  // A skin belongs to the car whose id its Sort() holds.
  for (const auto& skin : Korvane::Singleton<ConfigManager>::Instance()->Vehicle().All())
    if (skin->Sort() == car.ConfigItem->Id()) skins.push_back(skin);
  curIndex = -1;
  if (skins.size() < 2) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  for (int i = 0; i < kSlots; ++i)
    if (UICarSkinToggle* t = Toggle(i)) t->gameObject()->SetActive(false);
  for (const auto& skin : skins) {
    // An id ending in 2 goes to slot 2; one ending in 4 to 9 has no slot and is left out.
    const int index = skin->Id() % 10;
    UICarSkinToggle* t = Toggle(index);
    if (!t) continue;
    t->ID = skin->Id();
    t->Index = index;
    const bool owned = car.Skins && car.Skins->count(skin->Id());
    if (t->adIcon) t->adIcon->SetActive(!owned);
    t->gameObject()->SetActive(true);
    const bool on = skin->Id() == selectedSkin;
    t->SetIsOnWithoutNotify(on);
    if (on) curIndex = index;
    if (t->background) {
      engine::Color colour = engine::Color::white();
      // A colour text that can't be parsed gives a white background, whatever the parser left in
      // the variable.
      if (!engine::Color::TryParseHtml(skin->Color().c_str(), colour)) colour = engine::Color::white();
      t->background->setColor(colour);
    }
  }
}

bool UIGarageSkinPanel::CheckSkin(int skinID) {
  if (!car_) return false;
  if (car_->Skins && car_->Skins->count(skinID)) return true;
  onAdUnlock.Invoke(car_->ConfigItem->Id(), skinID);
  return false;
}

void UIGarageSkinPanel::OnToggleSkinChange(int index, int skinID) {
  if (curIndex >= 0 && curIndex != index)
    if (UICarSkinToggle* prev = Toggle(curIndex)) prev->SetIsOnWithoutNotify(false);
  curIndex = index;
  if (car_) onCarSkinChange.Invoke(car_->ConfigItem->Id(), skinID);
}

void UIGarageSkinPanel::Reflect(engine::FieldVisitor& v) {
  v.Field("toggle1", toggle1);
  v.Field("toggle2", toggle2);
  v.Field("toggle3", toggle3);
  v.Field("toggle4", toggle4);
}
