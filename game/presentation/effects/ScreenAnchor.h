#pragma once
// Pins a screen-space UI element over a point of the 3D scene: each frame the element moves to
// where the main camera sees its anchor object, and takes the anchor's scale against the scale
// it was made with. Floating texts in the scene are drawn this way.

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

class ScreenAnchor : public engine::Script<ScreenAnchor> {
 public:
  /// The scene object to follow; the object above this element's canvas when not set.
  engine::Ref<engine::Transform> anchor;

  void Awake() override;
  /// A pooled object is handed out again at the scale it was made with.
  void OnEnable() override;
  void LateUpdate() override { Follow(); }
  void Follow();

  engine::Transform* Anchor() const { return anchor.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Vector3 restScale{1.0f};
};
