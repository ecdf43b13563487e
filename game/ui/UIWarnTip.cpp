/*
 * Draws a string id once at start and writes its localized text.
 */
#include "game/ui/UIWarnTip.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"

CROSSWAY_REGISTER_COMPONENT(UIWarnTip);

void UIWarnTip::Start() {
  // The upper bound is exclusive, so the + 1 lets 2009 come up.
  shownId_ = engine::Random::Range(START_ID, END_ID + 1);
  if (auto* text = GetComponent<engine::ui::Text>()) text->setText(Localization::Instance()->GetString(shownId_));
}
