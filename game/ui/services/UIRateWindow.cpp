/*
 * Runs the rating dialog from the first touch on a star to the saved rating. Start numbers the
 * stars and routes their pointer events here: a press or a slide goes to Light, which repaints the
 * row, and a lift goes to Choose, which fixes the rating and enables submit. Submitting stores the
 * rating and pops the window, while later pops it and stores nothing.
 */
#include "game/ui/services/UIRateWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/localization/LanguageTranslater.h"
#include "game/localization/Localization.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/ui/services/ServiceTexts.h"

CROSSWAY_REGISTER_COMPONENT(UIRateWindow);

namespace {
constexpr const char* kLitStar = "UI/Services/Sprites/star_lit";
constexpr const char* kUnlitStar = "UI/Services/Sprites/star_unlit";
}  // namespace

void UIRateWindow::Start() {
  // Both sprites must be loaded before the loop below, which paints every star with the unlit one.
  lit_ = engine::Sprite::Load(kLitStar);
  unlit_ = engine::Sprite::Load(kUnlitStar);
  if (questionTxt) questionTxt->setText(LanguageTranslater::Loc("rate.question"));
  if (askTxt) askTxt->setText(LanguageTranslater::Loc("rate.pleaserate"));
  if (stars) {
    for (int i = 0; i < stars->childCount(); ++i) {
      auto* star = stars->GetChild(i)->GetComponent<RateStar>();
      if (!star) continue;
      // The index counts the stars found, not the children, so a child without a RateStar leaves
      // no gap: if child 0 is a decoration, child 1 gets index 0.
      star->index = static_cast<int>(starList_.size());
      star->onPointerDown.Add(this, &UIRateWindow::OnStarDown);
      star->onPointerEnter.Add(this, &UIRateWindow::OnStarEnter);
      star->onPointerUp.Add(this, &UIRateWindow::OnStarUp);
      star->Deactivate(unlit_, inactiveColor);
      starList_.push_back(star);
    }
  }
  if (submitBtn) {
    submitBtn->onClick.Add(this, &UIRateWindow::OnSubmitButtonClicked);
    submitBtn->setInteractable(false);
  }
  if (laterBtn) laterBtn->onClick.Add(this, &UIRateWindow::OnLaterButtonClicked);
}

void UIRateWindow::OnDestroy() {
  for (auto& star : starList_) {
    if (!star) continue;
    star->onPointerDown.RemoveAll(this);
    star->onPointerEnter.RemoveAll(this);
    star->onPointerUp.RemoveAll(this);
  }
}

// Marks the finger as down, which is what lets OnStarEnter follow a slide. Index 2 lights stars 0,
// 1 and 2 and darkens the others.
void UIRateWindow::Light(int index) {
  pressing_ = true;
  for (auto& star : starList_) {
    if (!star) continue;
    if (star->index <= index)
      star->Activate(lit_, activeColor, true);
    else
      star->Deactivate(unlit_, inactiveColor);
  }
}

void UIRateWindow::OnStarEnter(int index) {
  if (pressing_) Light(index);
}

void UIRateWindow::Choose(int index) {
  pressing_ = false;
  Light(index);
  // Light has just set the flag again, so it is cleared after the call; otherwise merely passing
  // over a star would change the lit row without changing the rating.
  pressing_ = false;
  rating = index + 1;
  // Index 2 gives rating 3, which asks what was wrong; index 3 gives rating 4, which keeps the
  // plain request.
  if (askTxt) askTxt->setText(LanguageTranslater::Loc(rating <= kLowRating ? "rate.pleasetellus" : "rate.pleaserate"));
  if (submitBtn) submitBtn->setInteractable(true);
}

void UIRateWindow::OnSubmitButtonClicked() {
  if (rating == 0) return;
  PlayerPrefsManager::SaveEncryptedInt(RATE_STARS_KEY, rating);
  UITip::Instance()->Show(Localization::Instance()->GetString(service_texts::THANK_YOU));
  UIManager::Instance()->PopWindow(true);
}

void UIRateWindow::OnLaterButtonClicked() { UIManager::Instance()->PopWindow(true); }

void UIRateWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("stars", stars);
  v.Field("questionTxt", questionTxt);
  v.Field("askTxt", askTxt);
  v.Field("submitBtn", submitBtn);
  v.Field("laterBtn", laterBtn);
  v.Field("activeColor", activeColor);
  v.Field("inactiveColor", inactiveColor);
}
