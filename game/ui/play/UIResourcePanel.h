#pragma once
// The wallet at the top of the title screen: gold, chips and oil with an "add" button each. The
// counts follow the wallet's change events; a tap on a button is reported with its resource.

#include "engine/core/Event.h"
#include "engine/scene/Script.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

enum class ResourceType { UNKNOWN = 0, GOLD = 1, CHIP = 2, OIL = 3 };

class UIResourcePanel : public engine::Script<UIResourcePanel> {
 public:
  engine::Ref<engine::ui::Text> goldTxt;
  engine::Ref<engine::ui::Text> chipTxt;
  engine::Ref<engine::ui::Text> oilTxt;
  engine::Ref<engine::ui::Button> goldAddBtn;
  engine::Ref<engine::ui::Button> chipAddBtn;
  engine::Ref<engine::ui::Button> oilAddBtn;

  engine::Event<ResourceType> onItemClick;

  void Start() override;
  void OnDestroy() override;

  /// The add buttons lead to the shop; without one there is nothing to show them for.
  void SetAddButtonsVisible(bool visible);

  void OnGoldAddClicked() { Raise(ResourceType::GOLD); }
  void OnChipAddClicked() { Raise(ResourceType::CHIP); }
  void OnOilAddClicked() { Raise(ResourceType::OIL); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Raise(ResourceType type);
  void RefreshGold();
  void RefreshChip();
  void RefreshOil();
};
