/*
 * Shows the result of a passed level, books it, and leads on to the next one. Awake wires the
 * buttons and picks the left-to-right or right-to-left panel, which decides the gold and chip
 * texts that Start then fills. Start writes the texts before it saves the score and raises the
 * level counter, so they describe the level just passed. Leaving goes through an interstitial call
 * whose callback changes the level.
 */
#include "game/ui/result/UILevelClearWindow.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/ResManager.h"
#include "game/localization/Localization.h"
#include "game/scoring/ScoreManager.h"
#include "game/services/AdManager.h"
#include "game/stage/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/ui/feedback/LevelClearPhrase.h"
#include "game/ui/result/WindowLight.h"

CROSSWAY_REGISTER_COMPONENT(UILevelClearWindow);

namespace {

// Formats with group separators and no decimals, so 12500 reads as 12,500 where the comma is the
// separator.
std::string Grouped(int n) { return Tessaly::FormatArg(n).ToString("N0"); }

}  // namespace

void UILevelClearWindow::Awake() {
  if (nextLevelBtn) nextLevelBtn->onClick.Add(this, &UILevelClearWindow::OnNextLevelButtonClicked);
  if (shareBtn) {
    shareBtn->onClick.Add(this, &UILevelClearWindow::OnShareButtonClicked);
    // Visibility is settled once, here: the share starter has to be installed before this window
    // awakes for the button to show.
    shareBtn->gameObject()->SetActive(static_cast<bool>(shareStarter));
  }
  ChooseLayout();
}

// Arabic takes the Rtl panel, every other locale Ltr. The gold and chip texts are looked up by
// path inside the chosen panel and replace the reflected ones; where a path is not found, the
// reflected text stays in use.
void UILevelClearWindow::ChooseLayout() {
  const bool rtl = Localization::Instance()->localeCode() == LocaleCode::ar_SA;
  engine::GameObject* chosen = rtl ? Rtl.get() : Ltr.get();
  engine::GameObject* other = rtl ? Ltr.get() : Rtl.get();
  if (other) other->SetActive(false);
  if (!chosen) return;
  chosen->SetActive(true);
  if (engine::Transform* t = chosen->transform()->Find("EarnGoldPanel/Text"))
    goldTxt = t->GetComponent<engine::ui::Text>();
  if (engine::Transform* t = chosen->transform()->Find("EarnChipPanel/Text"))
    chipTxt = t->GetComponent<engine::ui::Text>();
}

void UILevelClearWindow::Start() {
  FillTexts();
  lightTween_ = result_windows::TurnLight(lightTrans.get());
  ScoreManager::Instance()->SaveCurrentScore();
  // Has to come after FillTexts, which reads the shown level for the title, the headline and the
  // award countdown.
  LevelManager::Instance()->Increase();
}

void UILevelClearWindow::OnDestroy() { lightTween_.Kill(); }

void UILevelClearWindow::FillTexts() {
  Localization* loc = Localization::Instance();
  ResManager* res = ResManager::Instance();
  const int shown = LevelManager::Instance()->ShownCurrentLevel();
  if (levelTxt) levelTxt->setText(loc->GetString(Language::THE_LEVEL, {shown}));
  if (scoreTxt) scoreTxt->setText(loc->GetString(Language::GAME_LEVEL_SCORE, {ScoreManager::Instance()->CurrentScore}));
  if (goldTxt) goldTxt->setText(Grouped(res->EarnGoldAmountAtLevel()));
  if (chipTxt) chipTxt->setText(Grouped(res->EarnChipAmountAtLevel()));
  if (keyTxt) keyTxt->setText(Grouped(res->EarnKeyAmountAtLevel()));
  // The headline reads the level before it moves on.
  for (auto* phrase : GetComponentsInChildren<Korvane::LevelClearPhrase>()) phrase->Activate();

  // Counts the levels since the last award. Level 7 gives r = 2: the slider stands at 0.4 and the
  // text says 3 remain. Level 10 gives r = 0: the slider is empty, the text says 5 for the next
  // round, and the award window is opened. The cast keeps the division from truncating to 0.
  const int r = shown % kMysteryAwardEvery;
  if (awardSlider) awardSlider->SetValueWithoutNotify(static_cast<float>(r) / kMysteryAwardEvery);
  if (awardTxt) awardTxt->setText(loc->GetString(Language::REMAIN_LEVEL_LOTTERY, {kMysteryAwardEvery - r}));
  if (r == 0) {
    // The prefab is looked up first, so a missing one leaves a log line instead of a push.
    if (engine::Assets::Resolve(UI_MYSTERY_AWARD, {".prefab.json"}).empty())
      engine::Log::Info(std::string("UILevelClearWindow: window \"") + UI_MYSTERY_AWARD + "\" is not there yet; not shown");
    else
      UIManager::Instance()->PushWindow(UI_MYSTERY_AWARD, true, true);
  }
}

void UILevelClearWindow::OnNextLevelButtonClicked() {
  // One interstitial and one reload, however often the button is pressed meanwhile.
  if (leaving_) return;
  // Never reset: once set, the button and Back do nothing more for this window's life.
  leaving_ = true;
  AdManager::Instance()->ShowInterstitialThen(LevelManager::Instance()->CurrentLevel(),
                                              [] { GameManager::Instance()->TransNextLevel(); });
}

void UILevelClearWindow::OnShareButtonClicked() {
  if (!shareStarter) return;
  // The share may report back after the window has closed, so the callback checks the Ref first.
  engine::Ref<UILevelClearWindow> self(this);
  shareStarter([self](ShareState state) {
    if (self) self->OnShareResult(state);
  });
}

// Only success and defeat give a tip; a cancelled or unknown result passes silently.
void UILevelClearWindow::OnShareResult(ShareState state) {
  if (state == ShareState::Defeat)
    UITip::Instance()->Show(Localization::Instance()->GetString(Language::SHARE_DEFEAT));
  else if (state == ShareState::Success)
    UITip::Instance()->Show(Localization::Instance()->GetString(Language::SHARE_SUCCESS));
}

void UILevelClearWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("nextLevelBtn", nextLevelBtn);
  v.Field("shareBtn", shareBtn);
  v.Field("levelTxt", levelTxt);
  v.Field("scoreTxt", scoreTxt);
  v.Field("goldTxt", goldTxt);
  v.Field("chipTxt", chipTxt);
  v.Field("keyTxt", keyTxt);
  v.Field("awardSlider", awardSlider);
  v.Field("awardTxt", awardTxt);
  v.Field("lightTrans", lightTrans);
  v.Field("Ltr", Ltr);
  v.Field("Rtl", Rtl);
}
