#pragma once
// One car on a garage page: its picture (white when owned, a black shape when not), three medals
// for its achievements, or its chip price while it is not owned.

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/GarageCarData.h"

/// A toggle that cannot be tapped off: tapping it while on does nothing.
class UIGarageCarToggle : public engine::Script<UIGarageCarToggle, engine::ui::Toggle> {
 public:
  engine::Event<> onClick;
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  /// What a tap does.
  void Tap();
};

class UIGarageCarItem : public engine::Script<UIGarageCarItem> {
 public:
  static constexpr int kMedals = 3;

  engine::Ref<UIGarageCarToggle> carToggle;
  engine::Ref<engine::ui::Image> carImage;
  engine::Ref<engine::ui::Toggle> medal1, medal2, medal3;
  engine::Ref<engine::GameObject> medalContainer;
  engine::Ref<engine::GameObject> chipContainer;
  engine::Ref<engine::ui::Text> priceTxt;
  int ItemIndex = 0;
  engine::Event<int> onCarItemClick;

  void Fill(const GarageCarData& car, bool highlighted);
  void SetHighlighted(bool on);
  int litMedals() const;

  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void OnToggleClick() { onCarItemClick.Invoke(ItemIndex); }
};
