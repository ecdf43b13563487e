#pragma once
// The trigger volume around the car: traffic passing through it without touching the car scores
// a near miss.

#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace Korvane {
class ActorProvider;
}

class NearMissArea : public engine::Script<NearMissArea> {
 public:
  static constexpr const char* kTag = "NearMissArea";
  /// The car's controller; its state part on the same object gates the scoring.
  engine::Ref<Korvane::ActorProvider> playerProvider;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Reflect(engine::FieldVisitor& v) override;
};
