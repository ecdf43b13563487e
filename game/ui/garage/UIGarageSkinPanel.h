#pragma once
// The colours of the car on display: four slots, one per skin (the skin id's last digit), the
// locked ones marked with a video icon. Tapping a locked colour asks for an advert instead.

#include <functional>
#include <optional>

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/economy/GarageCarData.h"

class UICarSkinToggle : public engine::Script<UICarSkinToggle, engine::ui::Toggle> {
 public:
  int ID = 0;
  int Index = 0;
  engine::Ref<engine::ui::Image> background;
  engine::Ref<engine::GameObject> adIcon;
  /// Whether the skin may be chosen now.
  std::function<bool(int)> onCheckSkin;
  engine::Event<int, int> onCarSkinChange;

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void Tap();
  void Reflect(engine::FieldVisitor& v) override;
};

class UIGarageSkinPanel : public engine::Script<UIGarageSkinPanel> {
 public:
  static constexpr int kSlots = 4;

  engine::Ref<UICarSkinToggle> toggle1, toggle2, toggle3, toggle4;
  int curIndex = -1;
  engine::Event<int, int> onCarSkinChange;
  engine::Event<int, int> onAdUnlock;

  /// Hides the panel for a car with fewer than two skins.
  void Show(const GarageCarData& car, int selectedSkin);
  UICarSkinToggle* Toggle(int index) const;
  int carID() const { return car_ ? car_->ConfigItem->Id() : 0; }

  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool CheckSkin(int skinID);
  void OnToggleSkinChange(int index, int skinID);

  std::optional<GarageCarData> car_;
};
