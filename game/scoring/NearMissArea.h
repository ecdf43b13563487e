#pragma once
// The trigger volume around the car: traffic passing through it without touching the car scores
// a near miss.

#include <array>

#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace Korvane {
class ActorProvider;
}
namespace engine {
class GameObject;
}

class NearMissArea : public engine::Script<NearMissArea> {
 public:
  static constexpr const char* kTag = "NearMissArea";
  /// Vehicles inside the zone at once; more are rare enough to be paid as they come in.
  static constexpr size_t kMaxInside = 16;
  /// The car's controller; its state part on the same object gates the scoring.
  engine::Ref<Korvane::ActorProvider> playerProvider;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  /// The car touched `vehicle`: whatever of it is inside the zone is no near miss.
  void Touched(const engine::GameObject* vehicle);
  /// How many vehicles are inside the zone waiting to be paid when they leave it.
  int Waiting() const;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool InPlay() const;
  void Pay();
  /// A vehicle is paid when it leaves the zone untouched, so one that goes on to hit the car
  /// never is.
  std::array<engine::Ref<engine::Collider>, kMaxInside> inside;
};
