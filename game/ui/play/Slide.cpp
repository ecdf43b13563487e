/*
 * Tweens the anchored position and hands back the tween; a null element gives an empty reference.
 */
#include "game/ui/play/Slide.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace play_windows {

engine::TweenRef SlideBy(engine::ui::RectTransform* rect, engine::Vector2 offset, float duration) {
  if (!rect) return {};
  engine::Ref<engine::ui::RectTransform> target(rect);
  // The end is fixed at the call: from x = 100, an offset of 300 ends at 400. A second call during
  // a slide counts from wherever the element is then.
  const engine::Vector2 end = rect->anchoredPosition() + offset;
  return engine::Tweens::To([target] { return target ? target->anchoredPosition() : engine::Vector2(0.0f); },
                            [target](engine::Vector2 p) {
                              if (target) target->setAnchoredPosition(p);
                            },
                            end, duration, rect->gameObject())
      .SetEase(engine::Ease::OutQuad);
}

}  // namespace play_windows
