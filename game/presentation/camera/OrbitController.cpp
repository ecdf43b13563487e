/*
 * Turns drag into a heading and places the camera from the angles each frame, so it keeps up with
 * a moving target.
 */
#include "game/presentation/camera/OrbitController.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

CROSSWAY_REGISTER_COMPONENT(OrbitController);

void OrbitController::Rotate(float deltaX) {
  // fmod keeps the sign, so a negative heading is lifted by a full turn: from 10, a drag of 50 at
  // 0.4 gives -10, stored as 350.
  yaw = std::fmod(yaw - deltaX * degreesPerUnit, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  Apply();
}

void OrbitController::Apply() {
  if (!target) return;
  const engine::Quaternion turn = engine::Quat::Euler(pitch, yaw, 0.0f);
  const engine::Vector3 focus = target->position() + engine::Vector3(0.0f, lookHeight, 0.0f);
  // Stepping back along the turned z axis puts the focus straight ahead.
  transform()->setPosition(focus - turn * engine::Vector3(0.0f, 0.0f, distance));
  transform()->setRotation(turn);
}

void OrbitController::Reflect(engine::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("distance", distance);
  v.Field("pitch", pitch);
  v.Field("yaw", yaw);
  v.Field("degreesPerUnit", degreesPerUnit);
  v.Field("lookHeight", lookHeight);
}
