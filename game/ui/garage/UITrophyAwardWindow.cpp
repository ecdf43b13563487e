/*
 * Keeps a copy of the reward list and lets the table ask for rows by index into it. Reload fetches
 * the list and the trophy total, then tells the table how many rows there are; the table calls
 * back into FillRow, which binds the row's button to Claim with the same index. A claim ends in
 * another Reload, so the rows show the new state. The cell callback has to be in place before the
 * first Reload, which is why Start does that last.
 */
#include "game/ui/garage/UITrophyAwardWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/economy/AchievementManager.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/ui/garage/UIMirrorLayout.h"

CROSSWAY_REGISTER_COMPONENT(UITrophyAwardWindow);

namespace {
// Finds a part of a row by its path; null when the path or the component is missing.
template <class T>
T* Child(engine::GameObject* row, const char* path) {
  engine::Transform* t = row->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void UITrophyAwardWindow::Start() {
  if (closeBtn) closeBtn->onClick.Add(this, &UITrophyAwardWindow::OnCloseButtonClicked);
  if (!rewardSound.empty()) rewardClip_ = engine::AudioClip::Load(rewardSound);
  if (table) {
    table->cellHeight = kRowHeight;
    // Holds a Ref and tests it, so a row update that arrives after the window is destroyed does
    // nothing.
    table->onCellUpdate.Add([self = engine::Ref<UITrophyAwardWindow>(this)](engine::GameObject* row, int index) {
      if (self) self->FillRow(row, index);
    });
  }
  Reload();
}

void UITrophyAwardWindow::Reload() {
  AchievementManager* trophies = AchievementManager::Instance();
  rewards_ = trophies->GetGarageRewardList();
  if (totalTxt) totalTxt->setText(std::to_string(trophies->GetTotalTrophyCount()));
  if (table) table->ReloadData(static_cast<int>(rewards_.size()));
}

void UITrophyAwardWindow::FillRow(engine::GameObject* row, int index) {
  // The index comes from the table, so it is checked against the list before use.
  if (!row || index < 0 || index >= static_cast<int>(rewards_.size())) return;
  const GarageRewardData& reward = rewards_[index];
  const auto& item = *reward.configItem;
  // A total equal to the requirement is enough: with 10 needed, 10 trophies show the button and 9
  // show the UnableReceive part.
  const bool reached = AchievementManager::Instance()->GetTotalTrophyCount() >= item.AddCup();
  Localization* loc = Localization::Instance();
  UIMirrorLayout::Apply(row, loc->localeCode() == LocaleCode::ar_SA);
  if (auto* icon = Child<engine::ui::Image>(row, "RewardPanel/Image/Icon")) icon->setSpritePath(item.Tex());
  if (auto* need = Child<engine::ui::Text>(row, "Image/Text")) need->setText(std::to_string(item.AddCup()));
  if (auto* amount = Child<engine::ui::Text>(row, "RewardPanel/Image/Image/Text"))
    amount->setText(std::to_string(item.Num()));
  auto* button = Child<engine::ui::Button>(row, "ReceiveBtn");
  if (engine::Transform* unable = row->transform()->Find("UnableReceive")) unable->gameObject()->SetActive(!reached);
  if (!button) return;
  button->gameObject()->SetActive(reached);
  // A reward already received keeps its button on show, but greyed to taps and labelled as
  // received.
  button->setInteractable(!reward.isCompleted);
  if (auto* label = Child<engine::ui::Text>(row, "ReceiveBtn/Text"))
    label->setText(loc->GetString(reward.isCompleted ? Language::RECEIVED : Language::RECEIVABLE));
  // A row is filled again on each reload, so the old handler has to go first. Otherwise handlers
  // would pile up and one tap would claim several times, perhaps for an index the row no longer
  // shows.
  button->onClick.Clear();
  engine::Ref<UITrophyAwardWindow> self(this);
  button->onClick.Add([self, index] {
    if (self) self->Claim(index);
  });
}

void UITrophyAwardWindow::Claim(int index) {
  if (index < 0 || index >= static_cast<int>(rewards_.size())) return;
  if (rewardClip_)
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, rewardClip_, Korvane::SoundManager::Space::TwoD, 0,
                                            kRewardVolume);
  // Goes by the config item's id, not by the row index, which only has meaning within the current
  // list.
  if (!AchievementManager::Instance()->GetReward(rewards_[index].configItem->Id()))
    UITip::Instance()->Show("get reward error");
  Reload();
}

void UITrophyAwardWindow::OnCloseButtonClicked() { UIManager::Instance()->PopWindow(true); }

void UITrophyAwardWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("closeBtn", closeBtn);
  v.Field("totalTxt", totalTxt);
  v.Field("table", table);
  v.Field("rewardSound", rewardSound);
}
