#include "game/ui/feedback/CurrentProgressText.h"

#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/localization/LanguageTranslater.h"
#include "game/stage/StageManager.h"

CROSSWAY_REGISTER_COMPONENT(CurrentProgressText);

void CurrentProgressText::OnActivate() {
  TextParts::OnActivate();
  // Rounded down: a run that crashed just short of the goal never reads 100.
  const int percent = static_cast<int>(std::floor(StageManager::Instance()->ProgressRate() * 100.0f));
  UpdateText(std::to_string(percent) + LanguageTranslater::Loc(kCompletedKey));
}
