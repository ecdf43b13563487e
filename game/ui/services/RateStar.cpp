/*
 * Draws one rating star and plays its pop. Activate and Deactivate set the picture and the lit
 * flag, Update runs the pop on unscaled time, and the pointer handlers forward the star's index to
 * whoever listens.
 */
#include "game/ui/services/RateStar.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"

CROSSWAY_REGISTER_COMPONENT(RateStar);

void RateStar::Awake() {
  if (!sprite) sprite = GetComponent<engine::ui::Image>();
}

float RateStar::PopScale(float t) {
  if (t >= kPopSeconds) return 1.0f;
  // The factor 2 is 1 / kPopSeconds, so the two must change together. At t = 0.25, k is 0.5 and
  // the scale 1.025; at 0.5 it reaches 1.
  const float k = 1.0f - 2.0f * t;
  return 1.0f + kPopGrowth * k * k;
}

void RateStar::Show(std::shared_ptr<engine::Sprite> picture, const engine::Color& color) {
  if (!sprite) return;
  sprite->setSprite(std::move(picture));
  sprite->setColor(color);
}

void RateStar::Activate(std::shared_ptr<engine::Sprite> picture, const engine::Color& color, bool animate) {
  Show(std::move(picture), color);
  // Tested before isActive is set below, so a star already lit does not pop again.
  if (!isActive && animate) {
    popping_ = true;
    popTime_ = 0.0f;
    transform()->setLocalScale(engine::Vector3(PopScale(0.0f)));
  }
  isActive = true;
}

void RateStar::Deactivate(std::shared_ptr<engine::Sprite> picture, const engine::Color& color) {
  Show(std::move(picture), color);
  isActive = false;
}

void RateStar::Update() {
  if (!popping_) return;
  popTime_ += engine::Time::unscaledDeltaTime();
  transform()->setLocalScale(engine::Vector3(PopScale(popTime_)));
  if (popTime_ >= kPopSeconds) popping_ = false;
}

void RateStar::OnPointerDown(engine::ui::PointerEventData&) { onPointerDown.Invoke(index); }
void RateStar::OnPointerEnter(engine::ui::PointerEventData&) { onPointerEnter.Invoke(index); }
void RateStar::OnPointerExit(engine::ui::PointerEventData&) { onPointerExit.Invoke(index); }
void RateStar::OnPointerUp(engine::ui::PointerEventData&) { onPointerUp.Invoke(index); }

void RateStar::Reflect(engine::FieldVisitor& v) {
  v.Field("index", index);
  v.Field("sprite", sprite);
  v.Field("isActive", isActive);
}
