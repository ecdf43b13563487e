#pragma once
// Everything placed on the road: taken from a pool, shown, hidden, handed back by deactivation,
// and able to animate its own position, scale and rotation.

#include <functional>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"
#include "game/stage/SpawnerType.h"

namespace engine {
struct Collision;
class Collider;
}  // namespace engine

namespace Korvane {

enum class MapObjType { ThreeD = 0, TwoD = 1 };

class MapObject : public engine::Script<MapObject> {
 public:
  using Finish = std::function<void()>;

  MapObjType MyMapObjType() const { return mapObjType; }
  SpawnerType MySpawnerType() const { return mySpawnerType; }
  engine::Transform* MyTrans() const { return transform(); }

  engine::Vector3 Forward() const { return MyTrans()->forward(); }
  engine::Vector3 MyWorldPos() const { return MyTrans()->position(); }
  engine::Vector3 MyLocalPos() const { return MyTrans()->localPosition(); }
  engine::Vector3 MyScale() const { return MyTrans()->localScale(); }
  engine::Vector3 MyWorldRotation() const { return MyTrans()->eulerAngles(); }
  engine::Vector3 MyLocalRotation() const { return MyTrans()->localEulerAngles(); }
  void setMyWorldRotation(const engine::Vector3& e) { MyTrans()->setEulerAngles(e); }
  void setMyLocalRotation(const engine::Vector3& e) { MyTrans()->setLocalEulerAngles(e); }

  void Awake() override;
  virtual void Show() {}
  virtual void Hide() {}
  virtual bool CanActivate() { return true; }
  virtual void OnActivate() {}
  virtual void Deactivate();
  virtual void OnDeactivate() {}
  virtual void OnCollidedEnter(const engine::Collision& /*coll*/) {}
  virtual void OnHittedEnter(engine::Collider* /*coll*/) {}
  virtual void Lanch() {}

  void Activate();
  /// As Activate, recording the pool kind it came from.
  void Activate(SpawnerType type);

  /// Less than 50 ahead of the player and less than 3 behind; never in the stage viewer.
  bool IsNearPlayer() const;

  // Immediate moves.
  void MoveWorldPos(const engine::Vector3& idealPos) { MyTrans()->setPosition(idealPos); }
  void MoveLocalPos(const engine::Vector3& idealPos) { MyTrans()->setLocalPosition(idealPos); }
  void ChangeScale(const engine::Vector3& idealScale) { MyTrans()->setLocalScale(idealScale); }
  void UpdateWorldRotation(const engine::Vector3& idealRotation) { setMyWorldRotation(idealRotation); }
  void UpdateLocalRotation(const engine::Vector3& idealRotation) { setMyLocalRotation(idealRotation); }
  void Rotate(const engine::Vector3& angle, engine::Space space) { MyTrans()->Rotate(angle, space); }
  void Look(const engine::Vector3& vec) { MyTrans()->setForward(vec); }
  void Look(const engine::Transform* target) { MyTrans()->LookAt(target); }

  // Animated moves: over `duration` seconds from the current value (or from `start`), eased by
  // the object's own curve of that family (or by `curve`); a new move stops the running one of
  // its family. onFinish runs the frame after the end value is reached.
  void MoveWorldPos(const engine::Vector3& idealPos, float duration, Finish onFinish = {});
  void MoveWorldPos(const engine::Vector3& startPos, const engine::Vector3& idealPos, float duration,
                    Finish onFinish = {});
  void MoveWorldPos(const engine::AnimationCurve& curve, const engine::Vector3& idealPos, float duration,
                    Finish onFinish = {});
  void MoveLocalPos(const engine::Vector3& idealPos, float duration, Finish onFinish = {});
  void MoveLocalPos(const engine::Vector3& startPos, const engine::Vector3& idealPos, float duration,
                    Finish onFinish = {});
  void MoveLocalPos(const engine::AnimationCurve& curve, const engine::Vector3& idealPos, float duration,
                    Finish onFinish = {});
  void ChangeScale(const engine::Vector3& idealScale, float duration, Finish onFinish = {});
  void ChangeScale(const engine::Vector3& startScale, const engine::Vector3& idealScale, float duration,
                   Finish onFinish = {});
  void ChangeScale(const engine::AnimationCurve& curve, const engine::Vector3& idealScale, float duration,
                   Finish onFinish = {});
  void UpdateWorldRotation(const engine::Vector3& idealRotation, float duration, Finish onFinish = {});
  void UpdateWorldRotation(const engine::Vector3& startRotation, const engine::Vector3& idealRotation, float duration,
                           Finish onFinish = {});
  void UpdateWorldRotation(const engine::AnimationCurve& curve, const engine::Vector3& idealRotation, float duration,
                           Finish onFinish = {});
  void UpdateLocalRotation(const engine::Vector3& idealRotation, float duration, Finish onFinish = {});
  void UpdateLocalRotation(const engine::Vector3& startRotation, const engine::Vector3& idealRotation, float duration,
                           Finish onFinish = {});
  void UpdateLocalRotation(const engine::AnimationCurve& curve, const engine::Vector3& idealRotation, float duration,
                           Finish onFinish = {});

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// A routine handle that is not carried over when a template is copied.
  struct OwnHandle {
    engine::RoutineHandle handle;
    OwnHandle() = default;
    OwnHandle(const OwnHandle&) {}
    OwnHandle& operator=(const OwnHandle&) { return *this; }
  };

  MapObjType mapObjType = MapObjType::ThreeD;
  SpawnerType mySpawnerType = SpawnerType::Null;
  engine::AnimationCurve movementCurve;
  engine::Vector3 startPos{0.0f};
  engine::Vector3 endPos{0.0f};
  OwnHandle movementCor;
  engine::AnimationCurve scaleCurve;
  engine::Vector3 startScale{1.0f};
  engine::Vector3 endScale{1.0f};
  OwnHandle scaleCor;
  engine::AnimationCurve rotationCurve;
  engine::Vector3 startRotation{0.0f};
  engine::Vector3 endRotation{0.0f};
  OwnHandle rotationCor;
  bool hideOnAwake = false;

 private:
  enum class Family { WorldPos, LocalPos, Scale, WorldRotation, LocalRotation };
  struct Track {
    engine::Vector3* start;
    engine::Vector3* end;
    OwnHandle* cor;
    engine::AnimationCurve* curve;
  };
  Track TrackOf(Family family);
  /// Each frame: rate = clamp01(timer / duration), the family's value moves from its start to its
  /// end along its curve; onFinish after rate hit 1. Allocates nothing beyond its recycled frame.
  engine::Routine DoAnimation(Family family, float duration, Finish onFinish);
  void Apply(Family family, float rate);
  // The curve each running animation follows, copied into a kept one (an idling car restarts
  // its scale animation all through play).
  engine::AnimationCurve movingCurve;
  engine::AnimationCurve scalingCurve;
  engine::AnimationCurve turningCurve;
  void Animate(Family family, const engine::AnimationCurve& curve, const engine::Vector3& ideal, float duration,
               Finish onFinish);
  engine::Vector3 Current(Family family) const;
};

}  // namespace Korvane

template <>
struct engine::EnumNames<Korvane::MapObjType> {
  static constexpr EnumName<Korvane::MapObjType> values[] = {{"ThreeD", Korvane::MapObjType::ThreeD},
                                                             {"TwoD", Korvane::MapObjType::TwoD}};
};
