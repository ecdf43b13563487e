#pragma once
// A scene's own look, kept in the scene: whether linear fog is on and where it begins and ends,
// and the ambient light. Applied when the scene's object wakes; the fog's colour is the
// game's to set.

#include "engine/core/Color.h"
#include "engine/scene/Script.h"

namespace engine {

class SceneLighting : public Script<SceneLighting> {
 public:
  void Awake() override { Apply(); }
  void Apply() const;
  void Reflect(FieldVisitor& v) override;

  bool fog = false;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
};

}  // namespace engine
