/*
 * Keeps a queue of an object's recent positions and turns it into a strip of triangles. LateUpdate
 * ages and extends the queue; BuildMesh only reads it, so it can build a different strip for each
 * camera from the same points. OnEnable and OnDisable put the component in and out of the render
 * list.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(TrailRenderer);

// The default is made on the first call and shared by the trails that have no material of their
// own, so a change to it shows on all of them.
const std::shared_ptr<Material>& TrailRenderer::sharedMaterial() const {
  static const auto defaultMaterial = std::make_shared<Material>("Unlit/Transparent");
  return material_ ? material_ : defaultMaterial;
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::timeAsDouble();
  while (!points_.empty() && now - points_.front().born >= time_) points_.pop_front();
  // Expiry runs before this test, so a trail that no longer emits still fades out. Points are
  // queued in order of birth: with a time of 5, one born at 2 is dropped at 7.
  if (!emitting_) return;
  Vector3 p = transform()->position();
  if (points_.empty() || V3::Distance(points_.back().position, p) >= minVertexDistance_) points_.push_back({p, now});
}

bool TrailRenderer::BuildMesh(const Vector3& cameraPosition, MeshData& out) const {
  out.vertices.clear();
  out.normals.clear();
  out.uv.clear();
  out.colors.clear();
  // The head follows the object between dropped points. Built every frame: the scratch lists
  // and the mesh's own lists keep their room.
  static std::vector<Vector3> pts;
  static std::vector<float> ages;
  pts.clear();
  ages.clear();
  const double now = Time::timeAsDouble();
  for (const Point& p : points_) {
    pts.push_back(p.position);
    ages.push_back(static_cast<float>(now - p.born));
  }
  if (emitting_ && gameObject()) {
    Vector3 head = transform()->position();
    // A head lying on the last point would add a segment without length, and so without a
    // direction to widen the strip across.
    if (pts.empty() || V3::Distance(pts.back(), head) > 1e-5f) {
      pts.push_back(head);
      ages.push_back(0.0f);
    }
  }
  if (pts.size() < 2) {
    out.submeshes.resize(1);
    out.submeshes[0].clear();
    out.MarkChanged();
    return false;
  }
  const Vector3 planeNormal = transform()->forward();
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // The last point has no successor and reuses the segment before it; at least two points are
    // certain here, so i - 1 is valid.
    Vector3 along = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    Vector3 facing = alignment_ == LineAlignment::View ? cameraPosition - pts[i] : planeNormal;
    Vector3 side = V3::Normalize(glm::cross(along, facing));
    float t = time_ > 0.0f ? Mathf::Clamp01(ages[i] / time_) : 0.0f;  // 0 at the head
    // With widths 1 to 0 and a time of 5, a point aged 2.5 has t = 0.5 and width 0.5: its two
    // vertices lie 0.25 to either side.
    float width = Mathf::LerpUnclamped(startWidth_, endWidth_, t);
    Color c = gradient_.Evaluate(t);
    for (float s : {-0.5f, 0.5f}) {
      out.vertices.push_back(pts[i] + side * (width * s));
      out.normals.push_back(V3::Normalize(facing));
      out.uv.push_back({s + 0.5f, t});
      out.colors.push_back(c);
    }
  }
  out.submeshes.resize(1);
  std::vector<uint32_t>& tris = out.submeshes[0];
  tris.clear();
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t a = i * 2;
    // Point i owns vertices 2i and 2i + 1, so the first segment gives triangles 0, 1, 3 and 0, 3,
    // 2.
    tris.insert(tris.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  out.MarkChanged();
  out.RecalculateBounds();
  return true;
}

Bounds TrailRenderer::bounds() const {
  Bounds b;
  b.center = transform()->position();
  for (const Point& p : points_) b.Encapsulate(p.position);
  return b;
}

void TrailRenderer::OnEnable() { RenderList<TrailRenderer>::Add(this); }
void TrailRenderer::OnDisable() { RenderList<TrailRenderer>::Remove(this); }
void TrailRenderer::OnDestroy() { RenderList<TrailRenderer>::Remove(this); }

void TrailRenderer::Reflect(FieldVisitor& v) {
  v.Field("time", time_);
  v.Field("startWidth", startWidth_);
  v.Field("endWidth", endWidth_);
  v.Field("minVertexDistance", minVertexDistance_);
  v.Field("emitting", emitting_);
  v.Field("alignment", alignment_);
}

}  // namespace engine
