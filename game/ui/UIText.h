#pragma once
// A text that takes the font of the current language when it starts. The font is loaded once
// and shared by every UIText until ClearFont (a language change) drops it.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocaleCode.h"
#include "game/localization/Views.h"

class UIText : public engine::Script<UIText, engine::ui::Text>, public Korvane::IWrappedTextView {
 public:
  void Start() override;

  /// The font of the current locale, loaded on first use.
  static std::shared_ptr<engine::Font> GetLocalizedFont();
  static std::string FontNameFor(LocaleCode code);
  static void ClearFont();

  void SetText(const std::string& t) override { setText(t); }
  const std::string& text() const override { return engine::ui::Text::text(); }
  std::vector<int> LineStarts() override;

 private:
  static inline std::shared_ptr<engine::Font> localizedFont_;
};

/// An image that localization and colour code can address without knowing the toolkit.
class UIImage : public engine::Script<UIImage, engine::ui::Image>,
                public Korvane::ISpriteView,
                public Korvane::IColorView {
 public:
  void ShowSprite(const std::string& path) override { setSpritePath(path); }
  void SetColor(const engine::Color& c) override { setColor(c); }
  engine::Color color() const override { return engine::ui::Image::color(); }
};
