#pragma once
// The car's tail: exhaust smoke (heavier while powered up) and the tyre marks of braking and of
// the power-up.

#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace Korvane {
class BaseEffect;
class MapObject;
}  // namespace Korvane
class PlayerProvider;
class PlayerTrace;

class PlayerTail : public engine::Script<PlayerTail> {
 public:
  engine::Ref<Korvane::BaseEffect> normalSmoke;
  engine::Ref<Korvane::BaseEffect> powerUpSmoke;
  engine::Ref<PlayerTrace> brakeTrace;
  engine::Ref<PlayerTrace> powerTrace;

  void Awake() override;
  void Prepare();
  void Init() { BecomeNormal(); }

  void PowerUp();
  void BecomeNormal();
  void OnBrake(float speedRate);
  void OnEndBrake(bool isMove);
  void Deactivate(Korvane::MapObject* opp, float speedRate);

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<PlayerProvider> provider;
};
