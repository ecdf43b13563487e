#pragma once
// The car's collision shape (the model's capsule) and the coin-magnet trigger; reports contacts
// with other bodies to the controller.

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
namespace Korvane {
class MapObject;
}
class PlayerProvider;

class PlayerCollider : public engine::Script<PlayerCollider> {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void Prepare();
  /// Takes the current model's capsule as the car's shape.
  void FindCollider();
  void Init();
  void Reactivate();
  void OnGoal();
  void Deactivate(Korvane::MapObject* opp, float speedRate);
  void RunAutoCollect();
  void StopAutoCollect();

  engine::Collider* MyCollider() const;
  engine::GameObject* AutoCollectObj() const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void EnableCollider(bool enable);

  engine::Ref<PlayerProvider> provider;
  engine::Ref<engine::Collider> myCollider;
  engine::Vector3 autoCollectPos{0.0f, 2.0f, 2.0f};
  engine::Vector3 colliderSize{2.0f, 4.0f, 4.0f};
  engine::Ref<engine::GameObject> autoCollectObj;
};
