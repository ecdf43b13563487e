/*
 * Runs the tab bar of the title screen and its badges. Start fills the maps from tab to window
 * path and from tab to button; ToggleTab depends on them, so they have to exist before the first
 * tab is opened there. Every tab button ends in ToggleTab, which refuses a tab without a template
 * and otherwise moves the pressed state to the new button and swaps the window through UIManager.
 * Badges are counted once in Start and again whenever a manager event or a bus message reports a
 * change. Bus listeners last from OnEnter to OnExit, manager subscriptions from Start to
 * OnDestroy.
 */
#include "game/ui/play/UIMainWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/core/AppConst.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/Utility.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/ShopBook.h"
#include "game/economy/TaskManager.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/services/AdManager.h"
#include "game/stage/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/play/Slide.h"
#include "game/ui/play/Templates.h"

CROSSWAY_REGISTER_COMPONENT(UIMainWindow);

// A new tab needs a row here as well as an entry in both maps that Start builds.
template <>
struct engine::EnumNames<UIMainWindow::TabType> {
  static constexpr EnumName<UIMainWindow::TabType> values[] = {
      {"UNKNOWN", UIMainWindow::TabType::UNKNOWN},         {"SETTING", UIMainWindow::TabType::SETTING},
      {"ACHIEVEMENT", UIMainWindow::TabType::ACHIEVEMENT}, {"GAME", UIMainWindow::TabType::GAME},
      {"GARAGE", UIMainWindow::TabType::GARAGE},           {"SHOP", UIMainWindow::TabType::SHOP}};
};

// OnEnter subscribes to the bus with these same strings, so a handler renamed here must be renamed
// there too.
void UIMainWindow::DeclareHandlers(engine::Handlers<UIMainWindow>& h) {
  h.Add("OnStartGame", &UIMainWindow::OnStartGame);
  h.Add("UpdateShopTip", &UIMainWindow::UpdateShopTip);
}

void UIMainWindow::Start() {
  pathMap_ = {{TabType::SETTING, "UI/UISetting"},
              {TabType::ACHIEVEMENT, "UI/UITask"},
              {TabType::GAME, "UI/UIGame"},
              {TabType::GARAGE, "UI/UIGarage"},
              {TabType::SHOP, "UI/UIShop"}};
  // A button left unassigned still gets an entry holding a null reference, so code that reads the
  // map tests the reference as well.
  buttonMap_ = {{TabType::SETTING, settingBtn},
                {TabType::ACHIEVEMENT, achievementBtn},
                {TabType::GAME, gameBtn},
                {TabType::GARAGE, garageBtn},
                {TabType::SHOP, shopBtn}};
  // A tab whose window has not landed yet is not offered.
  for (auto& [type, button] : buttonMap_)
    if (button) button->gameObject()->SetActive(play_windows::TemplateExists(pathMap_[type]));

  // With no sound named the clip stays null and clicks are silent.
  if (!clickSound.empty()) clickClip_ = engine::AudioClip::Load(clickSound);
  if (settingBtn) settingBtn->onClick.Add(this, &UIMainWindow::OnSettingButtonClicked);
  if (achievementBtn) achievementBtn->onClick.Add(this, &UIMainWindow::OnAchievementButtonClicked);
  if (gameBtn) gameBtn->onClick.Add(this, &UIMainWindow::OnGameButtonClicked);
  if (garageBtn) garageBtn->onClick.Add(this, &UIMainWindow::OnGarageButtonClicked);
  if (shopBtn) shopBtn->onClick.Add(this, &UIMainWindow::OnShopButtonClicked);

  if (resourcePanel) {
    resourcePanel->onItemClick.Add(this, &UIMainWindow::OnResourceItemClick);
    // The same template test as for the shop tab, so that tab and the add buttons are offered or
    // hidden together.
    resourcePanel->SetAddButtonsVisible(play_windows::TemplateExists(pathMap_[TabType::SHOP]));
  }

  currentLevel = LevelManager::Instance()->CurrentLevel();
  // currentType starts as UNKNOWN, so ToggleTab does not take this for the tab already open.
  ToggleTab(TabType::GAME);
  AdManager::Instance()->HideBanner();
  Korvane::SoundManager::Instance()->PlayBGM(MAIN_BGM, true);

  // The events subscribed to below report only later changes, so the first counts are written by
  // hand.
  UpdateTaskTip();
  UpdateGarageTip();
  UpdateShopTip();
  UpdateNewCarTip();
  TaskManager::Instance()->onTaskAwardGetChanged.Add(this, &UIMainWindow::UpdateTaskTip);
  AchievementManager::Instance()->onTrophyRewardChanged.Add(this, &UIMainWindow::UpdateGarageTip);
  ResManager::Instance()->onChipChanged.Add(this, &UIMainWindow::UpdateNewCarTip);
}

// Also stops the bus listeners, for a window destroyed without OnExit. Peek gives null for a
// manager that is already gone, and then there is nothing to unsubscribe from.
void UIMainWindow::OnDestroy() {
  StopListening();
  if (TaskManager* t = TaskManager::Peek()) t->onTaskAwardGetChanged.RemoveAll(this);
  if (AchievementManager* a = AchievementManager::Peek()) a->onTrophyRewardChanged.RemoveAll(this);
  if (ResManager* r = ResManager::Peek()) r->onChipChanged.RemoveAll(this);
}

void UIMainWindow::OnEnter() {
  auto* bus = Korvane::Singleton<EventEmitter>::Instance();
  bus->AddListener(GMessage::GAME_START, this, "OnStartGame");
  bus->AddListener(GMessage::OPEN_NORMAL_BOX, this, "UpdateShopTip");
  listening_ = true;
}

void UIMainWindow::OnExit() {
  StopListening();
  UIWindow::OnExit();
}

// Reached from both OnExit and OnDestroy; the flag lets the second call return at once.
void UIMainWindow::StopListening() {
  if (!listening_) return;
  listening_ = false;
  auto* bus = Korvane::Singleton<EventEmitter>::Instance();
  bus->RemoveListener(GMessage::GAME_START, this);
  bus->RemoveListener(GMessage::OPEN_NORMAL_BOX, this);
}

// The sound comes before ToggleTab decides, so a press is heard even when the tab stays as it is.
void UIMainWindow::Click(TabType type) {
  if (clickClip_) Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clickClip_);
  ToggleTab(type);
}

// Three cases: from another tab, say SHOP, it opens GAME; on GAME before the run it starts the
// run; once startGame is set it falls through to Click, which plays the sound and changes nothing
// because GAME is already open.
void UIMainWindow::OnGameButtonClicked() {
  if (currentType == TabType::GAME && !startGame) {
    if (clickClip_) Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clickClip_);
    // startGame is set only by the GAME_START handler, so the manager itself is asked whether a
    // run is already going.
    if (GameManager* game = GameManager::Peek(); game && !game->IsPlayingGame()) game->StartGame();
    return;
  }
  Click(TabType::GAME);
}

// All refusals come before any state changes, so a refused call leaves the old tab, its button and
// its window intact. UNKNOWN has no path and stops at the lookup.
void UIMainWindow::ToggleTab(TabType type) {
  if (type == currentType) return;
  auto path = pathMap_.find(type);
  if (path == pathMap_.end()) return;
  if (!play_windows::TemplateExists(path->second)) {
    engine::Log::Info("UIMainWindow: window \"" + path->second + "\" is not there yet; the tab stays");
    return;
  }
  // Looked up with find because currentType may still be UNKNOWN, for which operator[] would
  // insert an empty entry.
  if (auto prev = buttonMap_.find(currentType); prev != buttonMap_.end() && prev->second)
    prev->second->setInteractable(true);
  currentType = type;
  // The play button stays pressable: on its own tab it starts the run.
  if (auto& button = buttonMap_[type]; button && type != TabType::GAME) button->setInteractable(false);
  UIManager* ui = UIManager::Instance();
  // The old tab window goes first; pushed the other way round, the new window would be on top when
  // the pop comes.
  ui->PopWindow(false);
  ui->PushWindow(path->second, false, false);
}

// Whichever resource was tapped, the shop opens; once the run has started taps do nothing.
void UIMainWindow::OnResourceItemClick(ResourceType /*type*/) {
  if (startGame) return;
  ToggleTab(TabType::SHOP);
}

// The flag keeps a repeated message from starting the slide again. It also turns off the start
// action of the play button and the taps on the wallet, and no method here clears it.
void UIMainWindow::OnStartGame() {
  if (startGame) return;
  startGame = true;
  play_windows::SlideBy(toolBar.get(), {0.0f, -kToolBarDrop}, kToolBarSeconds);
}

// Switching the parent hides the number together with its backing; a text without a parent is
// switched itself. A count of 3 shows "3"; a following 0 hides the badge and leaves the old "3" in
// the text until the next positive count rewrites it.
void UIMainWindow::SetBadge(engine::ui::Text* text, int count) {
  if (!text) return;
  engine::Transform* parent = text->transform()->parent();
  engine::GameObject* badge = parent ? parent->gameObject() : text->gameObject();
  badge->SetActive(count > 0);
  if (count > 0) text->setText(std::to_string(count));
}

void UIMainWindow::UpdateTaskTip() { SetBadge(taskTipTxt.get(), TaskManager::Instance()->ReceivableTaskCount()); }

// The garage badge counts claimable trophy rewards, which is why it follows AchievementManager and
// not CarManager.
void UIMainWindow::UpdateGarageTip() {
  SetBadge(garageTipTxt.get(), AchievementManager::Instance()->ClaimableRewardCount());
}

void UIMainWindow::UpdateShopTip() {
  // A new day counts its free boxes before the shop is first opened that day.
  SetBadge(shopTipTxt.get(), ShopBook::LotteryTimes(Utility::GetCurrentTimeStamp()));
}

void UIMainWindow::UpdateNewCarTip() {
  if (!newCarUnlockTip) return;
  // Off first, so that a tip already showing is activated afresh instead of being left as it was.
  newCarUnlockTip->SetActive(false);
  newCarUnlockTip->SetActive(CarManager::Instance()->CanBuyNewCar());
}

// The two maps and the loaded clip are absent because Start builds them from these fields.
void UIMainWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("settingBtn", settingBtn);
  v.Field("achievementBtn", achievementBtn);
  v.Field("gameBtn", gameBtn);
  v.Field("garageBtn", garageBtn);
  v.Field("shopBtn", shopBtn);
  v.Field("resourcePanel", resourcePanel);
  v.Field("toolBar", toolBar);
  v.Field("taskTipTxt", taskTipTxt);
  v.Field("garageTipTxt", garageTipTxt);
  v.Field("shopTipTxt", shopTipTxt);
  v.Field("newCarUnlockTip", newCarUnlockTip);
  v.Field("clickSound", clickSound);
  v.Field("startGame", startGame);
  v.Field("currentLevel", currentLevel);
  v.Field("currentType", currentType);
}
