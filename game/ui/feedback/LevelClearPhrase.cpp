/*
 * Writes the localized headline with the current level's number.
 */
#include "game/ui/feedback/LevelClearPhrase.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/localization/LanguageTranslater.h"
#include "game/stage/LevelManager.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(LevelClearPhrase);

void LevelClearPhrase::OnActivate() {
  IsActive = true;
  // Levels count from 0, so level 4 is shown as 5.
  UpdateText(LanguageTranslater::Loc(kPhraseKey, {LevelManager::Instance()->CurrentLevel() + 1}));
}

}  // namespace Korvane
