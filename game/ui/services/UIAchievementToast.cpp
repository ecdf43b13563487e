/*
 * Shows an achievement's line in a toast that animates and then destroys itself. Show sets the
 * texts, notes the resting height and starts the clock; Update does nothing until then, and
 * afterwards derives the position from the elapsed time alone.
 */
#include "game/ui/services/UIAchievementToast.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManager.h"
#include "game/localization/Localization.h"
#include "game/services/PlayGameManager.h"
#include "game/ui/services/ServiceTexts.h"

CROSSWAY_REGISTER_COMPONENT(UIAchievementToast);

std::string UIAchievementToast::Describe(const std::string& achievement) {
  Localization* loc = Localization::Instance();
  for (const auto& item : Korvane::Singleton<ConfigManager>::Instance()->GoogleplayTask().All()) {
    if (!item || item->GoogleKey() != achievement) continue;
    switch (item->Type()) {
      case PlayGameManager::kLevelType: return loc->GetString(service_texts::REACH_LEVEL, {item->Value()});
      case PlayGameManager::kHighScoreType: return loc->GetString(service_texts::BEST_SCORE_OF, {item->Value()});
      case PlayGameManager::kOwnCarType: return loc->GetString(service_texts::OWN_CARS, {item->Value()});
      default: break;
    }
  }
  // Reached when no entry has this key, or when its type is none of the three above.
  return achievement;
}

void UIAchievementToast::Show(const std::string& achievement) {
  if (titleTxt) titleTxt->setText(Localization::Instance()->GetString(service_texts::ACHIEVEMENT_UNLOCKED));
  if (descriptionTxt) descriptionTxt->setText(Describe(achievement));
  // Read before the first Update shifts the toast, as every later offset is added to this height.
  if (auto* rt = GetComponent<engine::ui::RectTransform>()) restY_ = rt->anchoredPosition().y;
  elapsed_ = 0.0f;
  showing_ = true;
  // Places the toast at its raised start at once, rather than leaving it at rest until the next
  // update.
  Update();
}

void UIAchievementToast::Update() {
  if (!showing_) return;
  auto* rt = GetComponent<engine::ui::RectTransform>();
  const float total = kSlideSeconds * 2.0f + kShownSeconds;
  if (elapsed_ >= total) {
    showing_ = false;
    engine::Object::Destroy(gameObject());
    return;
  }
  // In, hold, out: the offset eases from kRise to 0 and back.
  const float in = std::clamp(elapsed_ / kSlideSeconds, 0.0f, 1.0f);
  // The total is 3.1 s. At 0.15 s, t is 0.5 and eased 0.75, so the toast sits 65 units above its
  // place; at 2.95 s it is there again on the way out.
  const float out = std::clamp((total - elapsed_) / kSlideSeconds, 0.0f, 1.0f);
  const float t = std::min(in, out);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  if (rt) rt->setAnchoredPosition({rt->anchoredPosition().x, restY_ + kRise * (1.0f - eased)});
  elapsed_ += engine::Time::unscaledDeltaTime();
}

void UIAchievementToast::Reflect(engine::FieldVisitor& v) {
  v.Field("titleTxt", titleTxt);
  v.Field("descriptionTxt", descriptionTxt);
}
