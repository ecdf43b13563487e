#pragma once
// The trophy rewards: the trophy total and one row per garage reward with the trophies it needs,
// what it pays and a claim button (hidden while the trophies fall short).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/GarageRewardData.h"
#include "game/ui/UIWindow.h"

class UITrophyAwardWindow : public engine::Script<UITrophyAwardWindow, UIWindow> {
 public:
  static constexpr float kRowHeight = 185.0f;
  static constexpr float kRewardVolume = 0.8f;

  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::ui::Text> totalTxt;
  engine::Ref<engine::ui::TableView> table;
  std::string rewardSound = "Sound/reward";

  void Start() override;
  void OnCloseButtonClicked();
  /// The claim of one row: pays it when it can, and reloads the list either way.
  void Claim(int index);

  const std::vector<GarageRewardData>& rewards() const { return rewards_; }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Reload();
  void FillRow(engine::GameObject* row, int index);

  std::vector<GarageRewardData> rewards_;
  std::shared_ptr<engine::AudioClip> rewardClip_;
};
