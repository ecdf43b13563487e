/*
 * Shares one cached font, chosen by locale, between the texts, and reports where laid-out lines
 * begin.
 */
#include "game/ui/UIText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "game/localization/Localization.h"

CROSSWAY_REGISTER_COMPONENT(UIText);
CROSSWAY_REGISTER_COMPONENT(UIImage);

std::string UIText::FontNameFor(LocaleCode code) {
  switch (code) {
    case LocaleCode::ar_SA: return "STC-Regular";
    case LocaleCode::ja_JP: return "FOT-NewRodinProN-B";
    default: return "HYXiaoBoHuaBaoHeiW";
  }
}

std::shared_ptr<engine::Font> UIText::GetLocalizedFont() {
  // The locale is read only while the cache is empty, so after a language change ClearFont must
  // run before the next fetch. A text already started keeps its font until it is set again.
  if (!localizedFont_)
    localizedFont_ = engine::ui::Text::fontLibrary().Get(FontNameFor(Localization::Instance()->localeCode()));
  return localizedFont_;
}

void UIText::ClearFont() { localizedFont_.reset(); }

void UIText::Start() { setFont(GetLocalizedFont()); }

std::vector<int> UIText::LineStarts() {
  engine::ui::Canvas* c = canvas();
  const auto& result = Layout(c ? c->scaleFactor() : 1.0f);
  std::vector<int> starts;
  for (const auto& line : result.lines) starts.push_back(line.startCharIdx);
  // An empty layout still reports one line, starting at character 0.
  if (starts.empty()) starts.push_back(0);
  return starts;
}
