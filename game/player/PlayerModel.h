#pragma once
// The visible car: builds the model of the chosen car and skin with its collision capsule, keeps
// the point a continue puts the car back at, and turns the model into a wreck on a crash.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Script.h"
#include "game/player/ActorBases.h"

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine
namespace Korvane {
class MapObject;
}
class BaseFloor;
class CarSkin;
class PlayerProvider;
class PlayerTrace;
class TailLight;

class PlayerModel : public engine::Script<PlayerModel, Korvane::ActorModel> {
 public:
  static constexpr const char* Key = "PlayerModel";

  void Awake() override;

  void Prepare();
  void ChangeModel();
  void Init() override {}
  /// Takes the new model object (none keeps the current one).
  void UpdateModel(engine::GameObject* newModel);
  void Activate();
  void OnBrake(float speedRate);
  /// A car that braked to a standstill keeps its brake lights on.
  void OnEndBrake(bool isMove);
  void Deactivate(Korvane::MapObject* opp, float speedRate);
  void OnSubmerged();
  void OnFrameOut();
  void Reactivate();

  engine::GameObject* Model() const;
  CarSkin* MyCarSkin() const;
  TailLight* MyTailLight() const;
  const std::vector<engine::Ref<PlayerTrace>>& TraceList() const { return traceList; }
  engine::Transform* MyModelTrans() const;
  engine::BoxCollider* CrashBox() const;
  const engine::Vector3& PrevPos() const { return prevPos; }
  const engine::Vector3& PrevForward() const { return prevForward; }
  engine::Vector3 MyLocalPos() const;
  void setMyLocalPos(const engine::Vector3& p);

  /// Floors a car may not be put back on: those over a gap or water, and steep ones.
  static bool IsUnsafeFloor(const BaseFloor* floor);
  /// Pitch of a rotation's Euler angles, in [0, 360).
  static float PitchOf(const engine::Quaternion& q);

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void SetRespawn(const engine::Vector3& pos, const engine::Vector3& forward);
  /// The tyre marks and brake lights among the car's children, unless set.
  void FindShowParts();
  bool ShowsTailLights() const;

  engine::Ref<PlayerProvider> provider;
  engine::Ref<engine::GameObject> model;
  std::vector<engine::Ref<PlayerTrace>> traceList;
  engine::Ref<TailLight> tailLight;
  engine::Ref<CarSkin> currentCarSkin;
  engine::PhysicMaterial physicMat;
  engine::Vector3 prevPos{0.0f};
  engine::Vector3 prevForward{0.0f, 0.0f, 1.0f};
  engine::Ref<engine::BoxCollider> boxCollider;
};
