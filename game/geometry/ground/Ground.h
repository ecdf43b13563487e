#pragma once
// A grass strip beside and under a floor. Driving into it ends the run.

#include "game/stage/sides/BaseSide.h"

namespace engine {
class Renderer;
}

class Ground : public engine::Script<Ground, BaseSide> {
 public:
  engine::Renderer* TargetRenderer() const { return targetRenderer.get(); }
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::Renderer> targetRenderer;
};
