#pragma once
// What the camera shows at this moment: whether a point lies in its picture, whether a vehicle can
// be seen in it (some of it in the picture and nothing in front of it), and the road points that
// have been in the picture since the level began, so that a bend seen a moment ago is still known
// once the camera has swung past it.

#include <array>
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

namespace engine {
class Collider;
}

namespace bot {

/// Whether a world point lies in the main camera's picture (a little margin round the edges).
bool OnScreen(const engine::Vector3& world);

/// Whether part of a vehicle's box shows in the picture without a house, a tree, a hill or
/// another vehicle in front of it.
bool InSight(const engine::Collider* vehicle, const engine::Bounds& box);

/// Whether a small thing at this point (a lamp, a sign) shows in the picture with nothing solid
/// and no tree in front of it; what lies within `own` of the point is taken to be the thing itself.
bool Unhidden(const engine::Vector3& point, float own);

class RoadMemory {
 public:
  /// Whether the point is in the picture now or was before; a point in the picture is remembered.
  bool Seen(const engine::Vector3& point);
  /// Whether the point was remembered, without looking again.
  bool Remembers(const engine::Vector3& point) const;
  /// How far along the stretch from `from` (seen) to `to` the road stays in the picture, 0 to 1.
  static float VisibleShare(const engine::Vector3& from, const engine::Vector3& to);
  void Clear() { count_ = 0, next_ = 0; }

 private:
  // Road ends come a few units apart and the car drives on: the oldest points fall out first.
  std::array<engine::Vector3, 96> points_{};
  size_t count_ = 0;
  size_t next_ = 0;
};

/// The car's speed as judged from where it was drawn over the last frames.
class SpeedWatch {
 public:
  void See(const engine::Vector3& position, float now);
  /// The mean speed over the last tenth of a second: what it was some 0.05 s ago.
  float speed() const { return speed_; }
  static constexpr float LAG = 0.05f;
  void Clear() { count_ = 0, speed_ = 0.0f; }

 private:
  struct Sample {
    engine::Vector3 position{0.0f};
    float time = 0.0f;
  };
  // Physics steps and frames do not line up: speed is judged over a short stretch of time.
  std::array<Sample, 16> samples_{};
  size_t count_ = 0;
  size_t head_ = 0;
  float speed_ = 0.0f;
};

}  // namespace bot
