#pragma once
// What the localization components need of the interface elements beside them. The UI toolkit's
// text, image and button components implement these; the localization code knows nothing else
// of them, which keeps it testable without a canvas.

#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Korvane {

/// Something that shows a text.
class ITextView {
 public:
  virtual ~ITextView() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual const std::string& text() const = 0;
};

/// A text that wraps to its width: where each displayed line of the current text starts.
class IWrappedTextView : public ITextView {
 public:
  /// Lays the current text out now; code point indices into text(), the first one 0.
  virtual std::vector<int> LineStarts() = 0;
};

/// Something that shows a picture loaded by asset path ("LocalizedImage/title_en").
class ISpriteView {
 public:
  virtual ~ISpriteView() = default;
  virtual void ShowSprite(const std::string& path) = 0;
};

/// Something drawn in one colour (an image, a button's background).
class IColorView {
 public:
  virtual ~IColorView() = default;
  virtual void SetColor(const engine::Color& color) = 0;
  virtual engine::Color color() const = 0;
};

}  // namespace Korvane
