/*
 * Turns the time left into a countdown, a bar and a ring, and reports closing through onClose.
 * Every widget is optional and tested before use.
 */
#include "game/services/AdPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "game/localization/Localization.h"

CROSSWAY_REGISTER_COMPONENT(AdPanel);

void AdPanel::Start() {
  if (closeBtn) closeBtn->onClick.Add(this, &AdPanel::OnCloseClicked);
}

void AdPanel::ShowRemaining(float secondsLeft, float totalSeconds) {
  // Rounding up keeps the count above 0 until time runs out. With 4.2 of 5 seconds left it shows
  // 5, the bar stands at 0.16 and the ring at 0.84.
  const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
  if (countdownTxt) countdownTxt->setText(std::to_string(whole));
  if (statusTxt && whole != shownSeconds_) {
    shownSeconds_ = whole;
    statusTxt->setText(Localization::Instance()->GetString(Language::AD_REWARD_IN, {whole}));
  }
  // A total of zero counts as fully watched, which avoids the division.
  const float watched = totalSeconds > 0.0f ? 1.0f - std::clamp(secondsLeft / totalSeconds, 0.0f, 1.0f) : 1.0f;
  if (progressImg) progressImg->setFillAmount(watched);
  if (countdownRing) countdownRing->setFillAmount(1.0f - watched);
}

void AdPanel::ShowRewarded() {
  if (countdownTxt) countdownTxt->setText("");
  if (statusTxt) statusTxt->setText(Localization::Instance()->GetString(Language::AD_REWARD_EARNED));
  if (progressImg) progressImg->setFillAmount(1.0f);
  if (countdownRing) countdownRing->setFillAmount(0.0f);
  if (countdown) countdown->SetActive(false);
  if (statusTxt) statusTxt->setColor({1.0f, 0.773f, 0.192f, 1.0f});
}

void AdPanel::Close() { OnCloseClicked(); }

void AdPanel::OnCloseClicked() {
  if (closed_) return;
  // Set before the listeners run, so one that calls Close() again cannot raise onClose twice.
  // Nothing resets it, so a panel closes once.
  closed_ = true;
  onClose.Invoke();
}

void AdPanel::Reflect(engine::FieldVisitor& v) {
  v.Field("closeBtn", closeBtn);
  v.Field("countdownTxt", countdownTxt);
  v.Field("statusTxt", statusTxt);
  v.Field("progressImg", progressImg);
  v.Field("countdownRing", countdownRing);
  v.Field("countdown", countdown);
}
