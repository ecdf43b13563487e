#pragma once
// The title screen's frame, on the top stack for the whole visit: the wallet at the top, the tab
// bar (the tool bar) at the bottom with its badges, and one tab window at a time on the ordinary
// stack below it. When the run starts the tool bar slides off the bottom of the screen.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"
#include "game/ui/play/UIResourcePanel.h"

class UIMainWindow : public engine::Script<UIMainWindow, UIWindow> {
 public:
  enum class TabType { UNKNOWN = 0, SETTING = 1, ACHIEVEMENT = 2, GAME = 3, GARAGE = 4, SHOP = 5 };

  static constexpr const char* MAIN_BGM = "bgm4";
  static constexpr float kToolBarDrop = 500.0f;
  static constexpr float kToolBarSeconds = 1.0f;
  /// The shop's store of today's remaining free box openings.
  static constexpr const char* LOTTERY_TIMES_KEY = "LOTTERYTIMES";

  engine::Ref<engine::ui::Button> settingBtn;
  engine::Ref<engine::ui::Button> achievementBtn;
  engine::Ref<engine::ui::Button> gameBtn;
  engine::Ref<engine::ui::Button> garageBtn;
  engine::Ref<engine::ui::Button> shopBtn;
  engine::Ref<UIResourcePanel> resourcePanel;
  engine::Ref<engine::ui::RectTransform> toolBar;
  engine::Ref<engine::ui::Text> taskTipTxt;
  engine::Ref<engine::ui::Text> garageTipTxt;
  engine::Ref<engine::ui::Text> shopTipTxt;
  engine::Ref<engine::GameObject> newCarUnlockTip;
  std::string clickSound;

  bool startGame = false;
  int currentLevel = 0;
  TabType currentType = TabType::UNKNOWN;

  void Start() override;
  void OnDestroy() override;
  void OnEnter() override;
  void OnExit() override;

  void ToggleTab(TabType type);
  void OnStartGame();
  void OnResourceItemClick(ResourceType type);

  void OnSettingButtonClicked() { Click(TabType::SETTING); }
  void OnAchievementButtonClicked() { Click(TabType::ACHIEVEMENT); }
  /// On the open play tab the button starts the run, as a tap on the road does: a new player
  /// presses the big button first.
  void OnGameButtonClicked();
  void OnGarageButtonClicked() { Click(TabType::GARAGE); }
  void OnShopButtonClicked() { Click(TabType::SHOP); }

  // Badges.
  void UpdateTaskTip();
  void UpdateGarageTip();
  void UpdateShopTip();
  void UpdateNewCarTip();

  const std::map<TabType, std::string>& tabPaths() const { return pathMap_; }

  static void DeclareHandlers(engine::Handlers<UIMainWindow>& h);
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Click(TabType type);
  void StopListening();
  /// A badge text's parent is the badge.
  static void SetBadge(engine::ui::Text* text, int count);

  std::map<TabType, std::string> pathMap_;
  std::map<TabType, engine::Ref<engine::ui::Button>> buttonMap_;
  std::shared_ptr<engine::AudioClip> clickClip_;
  bool listening_ = false;
};
