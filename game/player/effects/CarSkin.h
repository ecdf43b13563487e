#pragma once
// The car asset's own part: its measurements for the tyre marks and brake lights, its theme
// colour, the paint of the chosen skin, and the slight bob of the body while the car runs.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "game/stage/MapObject.h"

namespace engine {
class MeshRenderer;
}

class CarSkin : public engine::Script<CarSkin, Korvane::MapObject> {
 public:
  static constexpr float kIdlingInterval = 0.25f;
  static constexpr float kIdlingDuration = 0.3f;
  static constexpr float kIdlingHeight = 1.04f;

  float traceTrailWidth = 0.1f;
  float distanceOfTire = 0.4f;
  bool isShowTailLump = true;
  engine::Vector3 tailLumpPos{0.0f, 0.4f, -1.0f};
  /// The theme gradient runs from themaColor to themaColorEnd.
  engine::Color themaColor = engine::Color::white();
  engine::Color themaColorEnd = engine::Color::white();

  float TraceTrailWidth() const { return traceTrailWidth; }
  float DistanceOfTire() const { return distanceOfTire; }
  bool IsShowTailLump() const { return isShowTailLump; }
  const engine::Vector3& TailLumpPos() const { return tailLumpPos; }
  engine::Gradient ThemaColor() const { return engine::Gradient(themaColor, themaColorEnd); }
  /// Paints the skin: the texture of that vehicle record on every painted renderer.
  void setSkinID(int value);
  /// The skin last painted; 0 before any.
  int SkinID() const { return skinID_; }
  bool IsIdling() const { return idling; }
  /// The painted renderers: the white parts below this object.
  const std::vector<engine::Ref<engine::MeshRenderer>>& RendererList();

  void Awake() override;
  /// Stops the bob only; the car stays where it is.
  void Deactivate() override;
  void OnActivate() override;
  void OnDeactivate() override;

  static void DeclareHandlers(engine::Handlers<CarSkin>& h);
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void StopIdling();
  void FindRenderers();
  engine::Routine Idling();

  std::vector<engine::Ref<engine::MeshRenderer>> rendererList;
  OwnHandle idlingCor;
  bool idling = false;
  bool renderersFound = false;
  int skinID_ = 0;
};
