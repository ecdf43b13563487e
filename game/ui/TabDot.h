#pragma once
// Page dots: one per page, the current one white and the others grey.

#include <vector>

#include "game/ui/uGUIParts.h"

namespace Korvane {

class TabDot : public engine::Script<TabDot, uGUIParts> {
 public:
  /// A dot (an image) to copy; inactive in the template.
  engine::Ref<engine::GameObject> dotTemplate;
  float spacing = 40.0f;
  engine::Color currentColor = engine::Color::white();
  engine::Color otherColor{0.6f, 0.6f, 0.6f, 1.0f};

  void Prepare(int maxCount);
  void UpdateState(int currentIdx);
  const std::vector<engine::Ref<engine::GameObject>>& dots() const { return dots_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  std::vector<engine::Ref<engine::GameObject>> dots_;
};

}  // namespace Korvane
