/*
 * Computes an element's size and position from its parent's rect, and keeps anchoredPosition_ in
 * step with the transform's local position. Setters call Pull, which takes in moves made directly
 * on the transform, then change a field, then call Push, which writes the result back. Sizes are
 * worked out on demand up the chain of parents, stopping at a root with a fixed size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
  if (isRoot_) return rootSize_;
  if (RectTransform* p = parentRect()) return p->size();
  return {0.0f, 0.0f};
}

Vector2 RectTransform::ParentMin() const {
  if (RectTransform* p = parentRect()) {
    Rect r = p->rect();
    return r.min();
  }
  return {0.0f, 0.0f};
}

Vector2 RectTransform::size() const {
  if (isRoot_) return rootSize_;
  // The anchors' share of the parent plus sizeDelta_: parent width 800, anchors 0.25 and 0.75 and
  // a delta of -20 give 380.
  return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Pull() const {
  // Before the first Push, lastLocal_ holds no written position to compare with.
  if (!transform() || !synced_) return;
  Vector3 local = transform()->localPosition();
  Vector2 now{local.x, local.y};
  if (now != lastLocal_) {
    anchoredPosition_ += now - lastLocal_;
    lastLocal_ = now;
  }
}

void RectTransform::Push() {
  if (!transform()) return;
  Vector2 local = anchoredPosition_;
  if (!isRoot_) {
    // The pivot picks the point between the anchors: a parent 800 wide with pivot 0.5 starts at
    // -400, so anchors 0 and 1 with pivot 0.5 put the reference at 0.
    Vector2 anchorRef = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    local += ParentMin() + ParentSize() * anchorRef;
  }
  Vector3 p = transform()->localPosition();
  if (p.x != local.x || p.y != local.y) transform()->setLocalPosition({local.x, local.y, p.z});
  // Remembered so that the next Pull does not take this write for an outside move.
  lastLocal_ = local;
  synced_ = true;
}

Vector2 RectTransform::anchoredPosition() const {
  Pull();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
  Pull();
  anchoredPosition_ = v;
  Push();
}

void RectTransform::setAnchorMin(Vector2 v) {
  Pull();
  anchorMin_ = v;
  Push();
}

void RectTransform::setAnchorMax(Vector2 v) {
  Pull();
  anchorMax_ = v;
  Push();
}

void RectTransform::setPivot(Vector2 v) {
  Pull();
  pivot_ = v;
  Push();
}

void RectTransform::setSizeDelta(Vector2 v) {
  Pull();
  sizeDelta_ = v;
  Push();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  int i = static_cast<int>(axis);
  Vector2 d = sizeDelta_;
  // The inverse of size(): 500 wanted under a parent of 800 with anchors 0 and 1 gives -300.
  d[i] = s - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
  setSizeDelta(d);
}

void RectTransform::setSize(Vector2 s) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, s.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, s.y);
}

void RectTransform::SetRootSize(Vector2 s) {
  isRoot_ = true;
  rootSize_ = s;
}

// Push moves one element, so children need this call after their parent's size or pivot changes.
void RectTransform::ApplyLayout() {
  Pull();
  Push();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  const Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(c[i], 0.0f, 1.0f));
}

Vector2 RectTransform::WorldToLocal(Vector2 world) const {
  Matrix4x4 inv = glm::inverse(transform()->localToWorldMatrix());
  Vector4 p = inv * Vector4(world, transform()->position().z, 1.0f);
  return {p.x, p.y};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const { return rect().Contains(WorldToLocal(world)); }

void RectTransform::Awake() { ApplyLayout(); }

void RectTransform::Reflect(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
}

}  // namespace engine::ui
