/*
 * Places a canvas element where the main camera sees a scene object. Awake settles which object
 * that is and remembers its scale; Follow then runs on enabling and in each LateUpdate, projects
 * the anchor's position and sets the element's position and scale from it. Without an anchor, a
 * main camera or a canvas the element stays as it was.
 */
#include "game/presentation/effects/ScreenAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

CROSSWAY_REGISTER_COMPONENT(ScreenAnchor);

void ScreenAnchor::Reflect(engine::FieldVisitor& v) { v.Field("anchor", anchor); }

void ScreenAnchor::Awake() {
  if (!anchor)
    if (auto* canvas = GetComponentInParent<engine::ui::Canvas>(); canvas && canvas->transform()->parent())
      anchor = canvas->transform()->parent();
  if (anchor) restScale = anchor->localScale();
}

void ScreenAnchor::OnEnable() {
  if (anchor) anchor->setLocalScale(restScale);
  Follow();
}

void ScreenAnchor::Follow() {
  engine::Transform* a = anchor.get();
  const engine::Camera* cam = engine::Camera::main();
  auto* canvas = GetComponentInParent<engine::ui::Canvas>();
  if (!a || !cam || !canvas) return;
  const engine::Vector3 vp = cam->WorldToViewportPoint(a->position());
  // Viewport coordinates run from 0 to 1, so subtracting 0.5 measures from the canvas centre: 0.75
  // on a canvas 1000 wide gives x = 250.
  const engine::Vector2 size = canvas->canvasSize();
  // Behind the camera the projection flips: keep the element off screen instead.
  const engine::Vector2 at = vp.z > 0.0f ? engine::Vector2((vp.x - 0.5f) * size.x, (vp.y - 0.5f) * size.y)
                                         : engine::Vector2(size.x * 4.0f, size.y * 4.0f);
  if (auto* rt = GetComponent<engine::ui::RectTransform>())
    rt->setAnchoredPosition(at);
  else
    transform()->setLocalPosition({at.x, at.y, 0.0f});
  const engine::Vector3 s = a->localScale();
  // An axis whose rest scale is 0 takes the present scale as it is, which avoids a division by
  // zero.
  auto ratio = [](float now, float rest) { return rest != 0.0f ? now / rest : now; };
  transform()->setLocalScale({ratio(s.x, restScale.x), ratio(s.y, restScale.y), 1.0f});
}
