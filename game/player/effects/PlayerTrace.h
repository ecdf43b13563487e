#pragma once
// Tyre marks: a pair of trails behind the rear tyres, switched on and off as a pair and fitted to
// the current car's tyre spacing and mark width.

#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace engine {
class TrailRenderer;
}

/// One tyre's mark: a trail renderer on the same object.
class TireTrace : public engine::Script<TireTrace> {
 public:
  engine::Ref<engine::TrailRenderer> trail;

  void Awake() override;
  /// Starts afresh: the old mark is cleared and the trail shown.
  void Activate();
  /// Hides the trail with its mark.
  void Deactivate();
  void UpdateLineWidth(float width);
  /// Sideways offset from the car's centre line (local x).
  void UpdateDistance(float dis);
  bool IsActive() const;

  void Reflect(engine::FieldVisitor& v) override;
};

class PlayerTrace : public engine::Script<PlayerTrace> {
 public:
  engine::Ref<TireTrace> rightTrace;
  engine::Ref<TireTrace> leftTrace;

  /// Takes the children "Right" and "Left" when the fields are not set.
  void Awake() override;
  void Activate();
  void Deactivate();
  void UpdateLineWidth(float width);
  /// The right tyre goes to +dis, the left to -dis.
  void UpdateDistance(float dis);
  bool IsActive() const { return rightTrace && rightTrace->IsActive(); }

  void Reflect(engine::FieldVisitor& v) override;
};
