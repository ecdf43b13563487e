/*
 * Shows the run's score, best score, level and progress, and opens the prop, record and
 * leaderboard screens. Awake fills the texts from saved values; from one second after Start a
 * repeating call polls the stage and score managers, and Update eases the bar towards the rate
 * that poll stored. Two messages drive the rest: the game start slides the side buttons away and
 * wakes the gauges, and the third failure brings up the prop hint. The hint window gets its
 * content by message after it is pushed, and its tap leads back to the prop button's own handler.
 */
#include "game/ui/play/UIGameWindow.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/scoring/ScoreManager.h"
#include "game/services/AdManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/play/LayOut.h"
#include "game/ui/play/PropButtonGuide.h"
#include "game/ui/play/Slide.h"
#include "game/ui/play/Templates.h"

CROSSWAY_REGISTER_COMPONENT(UIGameWindow);

namespace {
constexpr float kFirstUpdate = 1.0f;
constexpr float kUpdateEvery = 0.1f;
constexpr float kFillSpeed = 5.0f;
constexpr float kButtonSlide = 300.0f;
constexpr float kSlideSeconds = 1.0f;

// Switches the whole object, so a hidden button takes no taps either; a button that is not set is
// skipped.
void SetShown(engine::ui::Button* b, bool shown) {
  if (b) b->gameObject()->SetActive(shown);
}
}  // namespace

// The event bus and the repeating call reach these methods by name, so the strings here must match
// those given to AddListener and InvokeRepeating.
void UIGameWindow::DeclareHandlers(engine::Handlers<UIGameWindow>& h) {
  h.Add("OnStartGame", &UIGameWindow::OnStartGame);
  h.Add("OnGameFailThreeTimes", &UIGameWindow::OnGameFailThreeTimes);
  h.Add("UpdateProgress", &UIGameWindow::UpdateProgress);
}

void UIGameWindow::Awake() {
  if (progressGraphic) progressGraphic->setFillAmount(0.0f);
  targetProgressRate = 0.0f;
  Localization* loc = Localization::Instance();
  if (maxScoreTxt)
    maxScoreTxt->setText(
        loc->GetString(Language::MAX_SCORE, {PlayerPrefsManager::LoadEncryptedInt(ScoreManager::BEST_SCORE, 0)}));
  if (progressTxt)
    progressTxt->setText(
        loc->GetString(Language::CUR_SCORE, {PlayerPrefsManager::LoadEncryptedInt(ScoreManager::CURRENT_SCORE, 0)}));
  if (levelTxt) levelTxt->setText(std::to_string(LevelManager::Instance()->ShownCurrentLevel()));
  if (progressRateTxt) progressRateTxt->setText(loc->GetString(Language::LEVEL_PROGRESS, {0}));
  // Registered in Awake while the game-start message waits for OnEnter; StopListening removes both
  // together.
  Korvane::Singleton<EventEmitter>::Instance()->AddListener(GMessage::GAME_FAIL_THREE_TIMES, this,
                                                            "OnGameFailThreeTimes");
  listening_ = true;
}

void UIGameWindow::Start() {
  if (propBtn) propBtn->onClick.Add(this, &UIGameWindow::OnPropButtonClicked);
  if (achievementBtn) achievementBtn->onClick.Add(this, &UIGameWindow::OnAchievementButtonClicked);
  if (rankBtn) rankBtn->onClick.Add(this, &UIGameWindow::OnRankButtonClicked);
  // Buttons are shown only if they lead somewhere: the first two need their window's prefab, the
  // rank button needs showLeaderboard to be set before Start.
  SetShown(propBtn.get(), play_windows::TemplateExists(UI_PROP));
  SetShown(achievementBtn.get(), play_windows::TemplateExists(UI_RECORD));
  SetShown(rankBtn.get(), static_cast<bool>(showLeaderboard));
  InvokeRepeating("UpdateProgress", kFirstUpdate, kUpdateEvery);
}

void UIGameWindow::Update() {
  if (!progressGraphic) return;
  const float now = progressGraphic->fillAmount();
  // The share of the remaining gap to close this frame. At 0.02 s it is 0.1, so a bar at 0.5 with
  // target 1.0 moves to 0.55. A frame of 0.3 s would give 1.5 and overshoot, hence the cap at 1.
  const float t = std::min(1.0f, kFillSpeed * engine::Time::deltaTime());
  progressGraphic->setFillAmount(now + (targetProgressRate - now) * t);
}

void UIGameWindow::UpdateProgress() {
  targetProgressRate = StageManager::Instance()->ProgressRate();
  ScoreManager* score = ScoreManager::Instance();
  Localization* loc = Localization::Instance();
  // Ten times a second: texts are formatted again only when their number changed.
  const int percent = static_cast<int>(std::floor(targetProgressRate * 100.0f));
  // The shown number is stored inside the argument list, in the same step that formats it.
  // formatted_ is one string shared by the three texts, so each is set before the next one is
  // formatted.
  if (progressTxt && score->CurrentScore != shownScore_) {
    loc->GetStringInto(Language::CUR_SCORE, {shownScore_ = score->CurrentScore}, formatted_);
    progressTxt->setText(formatted_);
  }
  if (maxScoreTxt && score->CurrentBestScore != shownBest_) {
    loc->GetStringInto(Language::MAX_SCORE, {shownBest_ = score->CurrentBestScore}, formatted_);
    maxScoreTxt->setText(formatted_);
  }
  // The percentage is rounded down, so a rate of 0.996 still reads 99 and 100 appears only at a
  // full 1.0.
  if (progressRateTxt && percent != shownPercent_) {
    loc->GetStringInto(Language::LEVEL_PROGRESS, {shownPercent_ = percent}, formatted_);
    progressRateTxt->setText(formatted_);
  }
}

void UIGameWindow::OnEnter() {
  Korvane::Singleton<EventEmitter>::Instance()->AddListener(GMessage::GAME_START, this, "OnStartGame");
}

void UIGameWindow::OnExit() {
  StopListening();
  UIWindow::OnExit();
}

void UIGameWindow::OnDestroy() { StopListening(); }

// Reached from both OnExit and OnDestroy, whichever comes first; the flag makes the later call do
// nothing. The bus would otherwise keep a listener for a window that is gone.
void UIGameWindow::StopListening() {
  if (!listening_) return;
  listening_ = false;
  auto* bus = Korvane::Singleton<EventEmitter>::Instance();
  bus->RemoveListener(GMessage::GAME_START, this);
  bus->RemoveListener(GMessage::GAME_FAIL_THREE_TIMES, this);
}

void UIGameWindow::OnStartGame() {
  // Each button moves 300 units along positive x from where it stands, over one second. The prop
  // button is left in place, since it is used during the run.
  for (engine::ui::Button* b : {achievementBtn.get(), rankBtn.get()})
    if (b) play_windows::SlideBy(b->GetComponent<engine::ui::RectTransform>(), {kButtonSlide, 0.0f}, kSlideSeconds);
  AdManager::Instance()->ShowBanner();
  if (holdGauge) holdGauge->Activate();
  if (operationViewer) operationViewer->Activate();
  if (LevelManager::Instance()->ShownCurrentLevel() >= AUTO_PROP_PANEL_LEVEL && !AUTO_APPEAR_PROP_PANEL)
    OnPropButtonClicked();
}

// Only starts the coroutine, so the message returns at once and the hint opens a frame later.
void UIGameWindow::OnGameFailThreeTimes() { StartCoroutine(GuideOnceLaidOut()); }

engine::Routine UIGameWindow::GuideOnceLaidOut() {
  // The message comes with the window's first frame, before its parts have their places.
  co_await engine::NextFrame{};
  ShowPropButtonGuide();
}

void UIGameWindow::OnPropButtonClicked() {
  // Checked again here although Start hides the button, because the game start and the hint's tap
  // call this method directly.
  if (!play_windows::TemplateExists(UI_PROP)) return;
  UIManager::Instance()->PushWindow(UI_PROP, true);
}

void UIGameWindow::OnAchievementButtonClicked() {
  if (!play_windows::TemplateExists(UI_RECORD)) return;
  UIManager::Instance()->PushWindow(UI_RECORD, true);
}

void UIGameWindow::OnRankButtonClicked() {
  if (showLeaderboard) showLeaderboard();
}

void UIGameWindow::ShowPropButtonGuide() {
  if (!play_windows::TemplateExists(UI_GUIDE)) {
    engine::Log::Info(std::string("UIGameWindow: no guide window \"") + UI_GUIDE + "\"; the prop hint is skipped");
    return;
  }
  // The guide has to exist before it can be sent its setup, so it is pushed first and configured
  // at the end; a failed push drops the hint.
  engine::GameObject* guide = UIManager::Instance()->PushWindow(UI_GUIDE, true);
  if (!guide) return;
  PropButtonGuide setup;
  if (propBtn) {
    // The button's centre in canvas units, which are the full-screen guide's own; laid out first,
    // since a run without a screen lays the windows out only when something looks at them.
    play_windows::LayOutDownTo(propBtn->transform());
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
    // (180, 260) give (140, 230). The fixed offset then puts the finger area at (190, 235).
    engine::Vector3 c[4];
    propBtn->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    setup.fingerPosition =
        engine::Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f) + engine::Vector2(50.0f, 5.0f);
  }
  setup.useMask = false;
  setup.pulseArea = true;
  setup.sprite = GUIDE_SPRITE;
  setup.text = Localization::Instance()->GetString(Language::GUIDE_IN_MAIN_PROP_BUTTON);
  // The tap may come after this window is destroyed, so the callback holds a Ref and tests it
  // instead of capturing a bare pointer.
  engine::Ref<UIGameWindow> self(this);
  setup.onFingerTap = [self] {
    if (self) self->OnPropButtonClicked();
  };
  guide->SendMessage("SetUpGuide", std::any(setup));
}

void UIGameWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("propBtn", propBtn);
  v.Field("achievementBtn", achievementBtn);
  v.Field("rankBtn", rankBtn);
  v.Field("progressGraphic", progressGraphic);
  v.Field("progressTxt", progressTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("maxScoreTxt", maxScoreTxt);
  v.Field("progressRateTxt", progressRateTxt);
  v.Field("targetProgressRate", targetProgressRate);
  v.Field("holdGauge", holdGauge);
  v.Field("operationViewer", operationViewer);
}
