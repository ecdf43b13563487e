#pragma once
// Shapes a free Arabic text for the wrapped text beside it so that every displayed line reads
// right to left. The text component draws left to right and wraps at whole words: it is given
// each source line with its words in reverse order, wraps it, and every displayed line is then
// turned back to right-to-left word order.

#include <string>
#include <string_view>

#include "engine/scene/Script.h"
#include "game/localization/Views.h"

class ArabicHelper : public engine::Script<ArabicHelper> {
 public:
  void Awake() override;

  void FixtextForUI() { FixtextForUI(text); }
  void FixtextForUI(const std::string& srcText);

  /// The steps after shaping, on any wrapped text: clears it, lays out each source line of
  /// `shaped` and leaves the arranged result in it.
  static void Arrange(std::string_view shaped, Korvane::IWrappedTextView& target);

  Korvane::IWrappedTextView* targetText() const;

  void Reflect(engine::FieldVisitor& v) override {
    v.Field("text", text);
    v.Field("showTashkeel", showTashkeel);
    v.Field("useHinduNumbers", useHinduNumbers);
  }
  static void DeclareHandlers(engine::Handlers<ArabicHelper>& h) {
    h.Add("FixtextForUI", static_cast<void (ArabicHelper::*)()>(&ArabicHelper::FixtextForUI));
  }

  std::string text;
  bool showTashkeel = false;
  bool useHinduNumbers = false;

 private:
  engine::Ref<engine::Component> target_;
};
