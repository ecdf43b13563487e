#pragma once
// A switch on a traffic circle: vehicles driving into the entry switch follow the circle's
// way-point path; driving into the exit switch they drive straight on again.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

class ObstacleTurnaroundPoint : public engine::Script<ObstacleTurnaroundPoint> {
 public:
  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;

  void Init(const std::vector<engine::Vector3>& points) { wayPoints.assign(points.begin(), points.end()); }
  /// The path's room, filled in place so a placement allocates nothing once the room is there.
  std::vector<engine::Vector3>& WayPoints() { return wayPoints; }
  bool IsStart() const { return isStart; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool isStart = true;
  std::vector<engine::Vector3> wayPoints;
};
