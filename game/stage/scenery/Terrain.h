#pragma once
// The backdrop ground: takes the scheme's colour, and so do the fog and the sky behind it. It lies
// far below the road and keeps under the camera, so that wherever the road leaves no ground (a
// river, a cliff, past a strip's end) the view melts into the fog instead of an empty sky.

#include "engine/scene/Script.h"

class Terrain : public engine::Script<Terrain> {
 public:
  /// After every manager has woken: the scheme follows the level.
  void Start() override { Init(); }
  void LateUpdate() override;
  void Init();
};

/// Turns an object to face the way the main camera looks.
class Billboard : public engine::Script<Billboard> {
 public:
  void OnEnable() override;
  void StartBillboard();
  bool IsBillboard() const { return isBillboard; }
  void setIsBillboard(bool on) { isBillboard = on; }
  void Reflect(engine::FieldVisitor& v) override { v.Field("isBillboard", isBillboard); }

 private:
  engine::Routine Follow();
  bool isBillboard = false;
  struct OwnHandle {
    engine::RoutineHandle handle;
    OwnHandle() = default;
    OwnHandle(const OwnHandle&) {}
    OwnHandle& operator=(const OwnHandle&) { return *this; }
  } cor;
};
