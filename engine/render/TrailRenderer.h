#pragma once
// A trail behind a moving object: points dropped as it moves, each living `time` seconds, drawn
// as a strip from startWidth at the object to endWidth at the oldest point.
//
// View alignment turns the strip toward the camera; TransformZ lays it flat across the object's
// forward axis as its normal (a trail on an object pitched 90 degrees down lies on the ground).

#include <deque>
#include <memory>

#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

enum class LineAlignment { View = 0, TransformZ = 1 };
template <>
struct EnumNames<LineAlignment> {
  static constexpr EnumName<LineAlignment> values[] = {{"View", LineAlignment::View}, {"TransformZ", LineAlignment::TransformZ}};
};

class TrailRenderer : public Script<TrailRenderer, Renderer> {
 public:
  float time() const { return time_; }
  void setTime(float v) { time_ = v; }
  float startWidth() const { return startWidth_; }
  void setStartWidth(float v) { startWidth_ = v; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float v) { endWidth_ = v; }
  float minVertexDistance() const { return minVertexDistance_; }
  void setMinVertexDistance(float v) { minVertexDistance_ = v; }
  bool emitting() const { return emitting_; }
  void setEmitting(bool v) { emitting_ = v; }
  LineAlignment alignment() const { return alignment_; }
  void setAlignment(LineAlignment a) { alignment_ = a; }
  const Gradient& colorGradient() const { return gradient_; }
  void setColorGradient(const Gradient& g) { gradient_ = g; }
  void setColors(const Color& start, const Color& end) { gradient_ = Gradient(start, end); }
  /// "Unlit/Transparent" unless set.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  /// Removes every point: the trail starts afresh from where the object is.
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const { return points_[static_cast<size_t>(index)].position; }

  /// Fills the strip for a camera at `cameraPosition`; false when there is nothing to draw.
  bool BuildMesh(const Vector3& cameraPosition, MeshData& out) const;
  Bounds bounds() const override;

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::deque<Point> points_;
  float time_ = 5.0f;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  LineAlignment alignment_ = LineAlignment::View;
  Gradient gradient_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
