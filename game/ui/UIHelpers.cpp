/*
 * Registers three small UI components and implements the page dots. Prepare rebuilds the row of
 * dots from a template, and UpdateState then colours them, so it has to be called again after each
 * Prepare.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/ui/TabDot.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIDragHandler.h"

CROSSWAY_REGISTER_COMPONENT(UIAnimation);
CROSSWAY_REGISTER_COMPONENT(UIDragHandler);

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(TabDot);

void TabDot::Prepare(int maxCount) {
  for (auto& d : dots_)
    if (d) engine::Object::Destroy(d.get());
  dots_.clear();
  if (!dotTemplate || maxCount <= 0) return;
  dotTemplate->SetActive(false);
  // Centres the row on x = 0: with spacing 40, three dots sit at -40, 0 and 40, and four at -60,
  // -20, 20 and 60.
  const float first = -spacing * static_cast<float>(maxCount - 1) * 0.5f;
  for (int i = 0; i < maxCount; ++i) {
    engine::GameObject* dot = engine::Object::Instantiate(dotTemplate.get(), transform(), false);
    dot->SetActive(true);
    if (auto* rt = dot->GetComponent<engine::ui::RectTransform>())
      rt->setAnchoredPosition({first + spacing * static_cast<float>(i), 0.0f});
    dots_.emplace_back(dot);
  }
}

// An index outside the row gives the existing dots otherColor, leaving none marked as current.
void TabDot::UpdateState(int currentIdx) {
  for (size_t i = 0; i < dots_.size(); ++i) {
    if (!dots_[i]) continue;
    if (auto* img = dots_[i]->GetComponent<engine::ui::Image>())
      img->setColor(static_cast<int>(i) == currentIdx ? currentColor : otherColor);
  }
}

void TabDot::Reflect(engine::FieldVisitor& v) {
  uGUIParts::Reflect(v);
  v.Field("dotTemplate", dotTemplate);
  v.Field("spacing", spacing);
  v.Field("currentColor", currentColor);
  v.Field("otherColor", otherColor);
}

}  // namespace Korvane
