#pragma once
// Picks one colour scheme of a list by number, wrapping around.

#include <memory>

#include "game/core/SceneSingleton.h"
#include "game/presentation/ColorSchema.h"

namespace Korvane {

class ColorManager : public SceneSingleton<ColorManager> {
 public:
  std::shared_ptr<ColorSchema> colorSchema;

  /// The scheme at num modulo the scheme count; nothing without schemes.
  void Init(int num);
  const ColorInfo* CurrentColorInfo() const { return hasCurrent_ ? &current_ : nullptr; }

 private:
  ColorInfo current_;
  bool hasCurrent_ = false;
};

}  // namespace Korvane
