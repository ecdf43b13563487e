#pragma once
// The settings' language picker for the built-in texts: a click picks the button's language and
// the list then highlights that button. A button's colour is drawn by the colour view on its own
// object; its shadow, a little darker, by the colour view on `shadowImage`.

#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Script.h"

class LanguageButtonList;

class LanguageButton : public engine::Script<LanguageButton> {
 public:
  enum class LangType : int { English = 0, Japanese = 1, ChineseSimplified = 2 };

  /// The click: picks this button's language, then tells the list.
  void ChangeMode();
  /// Shows the active or the inactive colour.
  void ShowActive(bool active);

  static int LanguageNumber(LangType type);
  static constexpr engine::Color kShadowOffset{0.2f, 0.2f, 0.2f, 0.0f};

  void Reflect(engine::FieldVisitor& v) override;
  static void DeclareHandlers(engine::Handlers<LanguageButton>& h) { h.Add("ChangeMode", &LanguageButton::ChangeMode); }

  LangType langType = LangType::English;
  engine::Color activeColor = engine::Color::white();
  engine::Color deactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Ref<engine::GameObject> shadowImage;
  engine::Ref<LanguageButtonList> myList;
};

class LanguageButtonList : public engine::Script<LanguageButtonList> {
 public:
  /// Highlights the button of the language in use.
  void OnEnable() override;
  void OnChange(LanguageButton::LangType type);

  void Reflect(engine::FieldVisitor& v) override { v.Field("buttonList", buttonList); }

  std::vector<engine::Ref<LanguageButton>> buttonList;
};

template <>
struct engine::EnumNames<LanguageButton::LangType> {
  static constexpr EnumName<LanguageButton::LangType> values[] = {
      {"English", LanguageButton::LangType::English},
      {"Japanese", LanguageButton::LangType::Japanese},
      {"ChineseSimplified", LanguageButton::LangType::ChineseSimplified},
  };
};
