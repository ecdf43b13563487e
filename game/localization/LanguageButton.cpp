/*
 * Lets the player pick a language by button and shows which pick is active. A click stores the
 * choice through LanguageTranslater, then has the list recolour its buttons, the matching one
 * active and the others inactive. Enabling the list does the same from the language in use, so the
 * highlight is set before any click.
 */
#include "game/localization/LanguageButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/localization/LanguageTranslater.h"
#include "game/localization/Views.h"

CROSSWAY_REGISTER_COMPONENT(LanguageButton);
CROSSWAY_REGISTER_COMPONENT(LanguageButtonList);

int LanguageButton::LanguageNumber(LangType type) {
  switch (type) {
    case LangType::ChineseSimplified: return LanguageTranslater::kChinese;
    case LangType::Japanese: return LanguageTranslater::kJapanese;
    default: return LanguageTranslater::kEnglish;
  }
}

void LanguageButton::ChangeMode() {
  LanguageTranslater::SetLangByUser(LanguageNumber(langType));
  if (myList) myList->OnChange(langType);
}

void LanguageButton::ShowActive(bool active) {
  const engine::Color color = active ? activeColor : deactiveColor;
  if (auto* view = GetComponent<Korvane::IColorView>()) view->SetColor(color);
  // The shadow follows whichever colour was just chosen: the default inactive grey of 0.5 gives
  // 0.3, and the zero alpha offset keeps its opacity.
  if (shadowImage)
    if (auto* shadow = shadowImage->GetComponent<Korvane::IColorView>())
      shadow->SetColor(
          {color.r - kShadowOffset.r, color.g - kShadowOffset.g, color.b - kShadowOffset.b, color.a - kShadowOffset.a});
}

void LanguageButton::Reflect(engine::FieldVisitor& v) {
  v.Field("langType", langType);
  v.Field("activeColor", activeColor);
  v.Field("deactiveColor", deactiveColor);
  v.Field("shadowImage", shadowImage);
  v.Field("myList", myList);
}

void LanguageButtonList::OnEnable() {
  const int language = LanguageTranslater::CurrentLanguage();
  // A language without a LangType of its own, such as Arabic, counts as English here.
  OnChange(language == LanguageTranslater::kChinese    ? LanguageButton::LangType::ChineseSimplified
           : language == LanguageTranslater::kJapanese ? LanguageButton::LangType::Japanese
                                                       : LanguageButton::LangType::English);
}

void LanguageButtonList::OnChange(LanguageButton::LangType type) {
  for (auto& button : buttonList)
    if (button) button->ShowActive(button->langType == type);
}
