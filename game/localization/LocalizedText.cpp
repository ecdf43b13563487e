/*
 * Two scene components that look up a text by integer key at Start and hand it to a view on the
 * same object. Localization must have merged its texts before then, since neither component looks
 * again later.
 */
#include "game/localization/LocalizedText.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/localization/Localization.h"
#include "game/localization/Views.h"

CROSSWAY_REGISTER_COMPONENT(LocalizedText);
CROSSWAY_REGISTER_COMPONENT(LocalizedImage);

void LocalizedText::Start() {
  if (languageID == 0) return;
  auto* view = GetComponent<Korvane::ITextView>();
  if (!view) {
    engine::Log::Warning("LocalizedText on \"" + name() + "\": no text beside it to show text " +
                         std::to_string(languageID));
    return;
  }
  view->SetText(Localization::Instance()->GetString(languageID));
}

void LocalizedImage::Start() {
  if (spriteID == 0) return;
  auto* view = GetComponent<Korvane::ISpriteView>();
  if (!view) {
    engine::Log::Warning("LocalizedImage on \"" + name() + "\": no image beside it to show picture " +
                         std::to_string(spriteID));
    return;
  }
  // The localized text serves as the file name: "title_en" gives "LocalizedImage/title_en".
  view->ShowSprite(kSpriteFolder + Localization::Instance()->GetString(spriteID));
}
