#pragma once
// Keeps a camera on a sphere around a target, looking at it: the horizontal drag turns the
// heading, the pitch and distance stay as set.

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

namespace engine {
class Transform;
}

class OrbitController : public engine::Script<OrbitController> {
 public:
  engine::Ref<engine::Transform> target;
  float distance = 4.0f;
  /// Degrees above the target's horizon.
  float pitch = 20.0f;
  /// Heading of the camera around the target, degrees; 0 looks along +z.
  float yaw = 0.0f;
  /// Degrees of heading per unit of drag.
  float degreesPerUnit = 0.4f;
  /// The height above the target's origin that the camera looks at.
  float lookHeight = 0.4f;

  /// A drag to the right turns the target's right side away, as if the finger pushed it.
  void Rotate(float deltaX);
  /// Puts the camera where the angles say.
  void Apply();

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Reflect(engine::FieldVisitor& v) override;
};
