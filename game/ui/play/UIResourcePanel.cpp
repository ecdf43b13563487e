/*
 * Keeps three counters equal to the amounts in ResManager and passes taps on the add buttons to
 * whoever listens. Each change event makes its refresh method read the amount again, so the
 * display holds no count of its own. All three buttons go through Raise to onItemClick, and the
 * listener decides what a tap leads to.
 */
#include "game/ui/play/UIResourcePanel.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/economy/ResManager.h"

CROSSWAY_REGISTER_COMPONENT(UIResourcePanel);

namespace {
// A counter missing from the template is skipped.
void Write(engine::ui::Text* text, int value) {
  if (text) text->setText(std::to_string(value));
}
}  // namespace

void UIResourcePanel::Start() {
  if (goldAddBtn) goldAddBtn->onClick.Add(this, &UIResourcePanel::OnGoldAddClicked);
  if (chipAddBtn) chipAddBtn->onClick.Add(this, &UIResourcePanel::OnChipAddClicked);
  if (oilAddBtn) oilAddBtn->onClick.Add(this, &UIResourcePanel::OnOilAddClicked);
  // First values are written directly, since the events report only later changes.
  RefreshGold();
  RefreshChip();
  RefreshOil();
  ResManager* res = ResManager::Instance();
  res->onGoldChanged.Add(this, &UIResourcePanel::RefreshGold);
  res->onChipChanged.Add(this, &UIResourcePanel::RefreshChip);
  res->onOilChanged.Add(this, &UIResourcePanel::RefreshOil);
}

void UIResourcePanel::OnDestroy() {
  // The wallet may already be gone when the scene is torn down.
  if (ResManager* res = ResManager::Peek()) {
    // These subscriptions point at this panel and would otherwise outlive it.
    res->onGoldChanged.RemoveAll(this);
    res->onChipChanged.RemoveAll(this);
    res->onOilChanged.RemoveAll(this);
  }
}

// Hides the whole button objects, leaving the counters visible.
void UIResourcePanel::SetAddButtonsVisible(bool visible) {
  for (engine::ui::Button* b : {goldAddBtn.get(), chipAddBtn.get(), oilAddBtn.get()})
    if (b) b->gameObject()->SetActive(visible);
}

void UIResourcePanel::Raise(ResourceType type) {
  if (!onItemClick.empty()) onItemClick.Invoke(type);
}

void UIResourcePanel::RefreshGold() { Write(goldTxt.get(), ResManager::Instance()->Gold()); }
void UIResourcePanel::RefreshChip() { Write(chipTxt.get(), ResManager::Instance()->Chip()); }
void UIResourcePanel::RefreshOil() { Write(oilTxt.get(), ResManager::Instance()->Oil()); }

void UIResourcePanel::Reflect(engine::FieldVisitor& v) {
  v.Field("goldTxt", goldTxt);
  v.Field("chipTxt", chipTxt);
  v.Field("oilTxt", oilTxt);
  v.Field("goldAddBtn", goldAddBtn);
  v.Field("chipAddBtn", chipAddBtn);
  v.Field("oilAddBtn", oilAddBtn);
}
