/*
 * Builds the meshes for images. PopulateMesh works on a copy of the element's rect and fills it in
 * one of three ways: nine slices, a partial fill, or a single quad that may be fitted to the
 * sprite's proportions. Radial fills are a fan of triangles around a centre, with outer points
 * from ToEdge and texture coordinates from UvAt. Reflection carries asset paths, and Awake loads
 * from them what has not been set by then.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(Image);
CROSSWAY_REGISTER_COMPONENT(RawImage);

namespace {

// Maps a point of the rect to the texture, uv being (u, v, width, height). With x from 0 to 200,
// uv.x 0.25 and uv.z 0.5, the point x = 100 gives u = 0.5. A rect without width or height gives
// uv.x or uv.y instead of dividing by zero.
Vector2 UvAt(const Rect& r, const Vector4& uv, Vector2 p) {
  float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  return {uv.x + uv.z * tx, uv.y + uv.w * ty};
}

// From a point on or inside the rect along a direction to the rect's edge.
Vector2 ToEdge(const Rect& r, Vector2 c, Vector2 d) {
  // The smallest distance wins, as that edge is met first: from (0, 0) in a 100 by 50 rect along
  // (0.8, 0.6) the right edge is at 125 and the top at about 83, giving (66.7, 50).
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return c + d * std::max(t, 0.0f);
}

}  // namespace

void Image::setSpritePath(const std::string& path) {
  spritePath_ = path;
  sprite_ = path.empty() ? nullptr : Sprite::Load(path);
}

Vector2 Image::nativeSize() const {
  if (!sprite_) return {100.0f, 100.0f};
  return {sprite_->rect().z, sprite_->rect().w};
}

void Image::SetNativeSize() {
  if (auto* rt = rectTransform()) rt->setSize(nativeSize());
}

UITexture Image::mainTexture() const { return {sprite_ ? sprite_->texture().get() : nullptr, -1}; }

void Image::Awake() {
  if (!sprite_ && !spritePath_.empty()) sprite_ = Sprite::Load(spritePath_);
}

void Image::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("sprite", spritePath_);
  v.Field("imageType", type);  // "type" names the component in templates
  v.Field("fillMethod", fillMethod);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillAmount", fillAmount_);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
  v.Field("border", border);
  v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

void Image::PopulateMesh(UIMesh& mesh, float) {
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Vector4 uv = sprite_ ? sprite_->uvRect() : Vector4(0, 0, 1, 1);
  const Color c = color_;
  // Without a sprite or a border there is nothing to slice, and the image falls through to the
  // plain quad.
  if (type == Type::Sliced && sprite_ && border != Vector4(0.0f)) return Sliced(mesh, r, uv, c);
  if (type == Type::Filled) return Filled(mesh, r, uv, c);
  if (preserveAspect && sprite_) {
    Vector2 n = nativeSize();
    float aspect = n.x / n.y;
    // A square sprite in a 200 by 100 rect becomes 100 wide, moved right by 50 to stay centred.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  mesh.AddQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, c);
}

void Image::Sliced(UIMesh& mesh, const Rect& r, Vector4 uv, const Color& c) {
  const Vector2 tex{static_cast<float>(sprite_->texture()->width()), static_cast<float>(sprite_->texture()->height())};
  // Border in canvas units, shrunk when the rect is smaller than both borders together.
  Vector4 b = border * pixelsPerUnitMultiplier;
  // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, leaving no middle.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
  b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  // Uses the unscaled border, so a shrunk corner still shows the sprite's whole corner.
  const float us[4] = {uv.x, uv.x + border.x / tex.x, uv.x + uv.z - border.z / tex.x, uv.x + uv.z};
  const float vs[4] = {uv.y, uv.y + border.y / tex.y, uv.y + uv.w - border.w / tex.y, uv.y + uv.w};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

void Image::Filled(UIMesh& mesh, const Rect& r, Vector4 uv, const Color& c) {
  const float f = fillAmount_;
  if (f <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vector2 mn = r.min(), mx = r.max();
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // The texture is cut along with the quad, so the picture is revealed rather than squeezed.
    const float len = (mx[axis] - mn[axis]) * f;
    if (fillOrigin == 1) mn[axis] = mx[axis] - len;
    else mx[axis] = mn[axis] + len;
    mesh.AddQuad(mn, mx, UvAt(r, uv, mn), UvAt(r, uv, mx), c);
    return;
  }
  const int origin = ((fillOrigin % 4) + 4) % 4;
  const Vector2 mn = r.min(), mx = r.max(), mid = r.center();
  Vector2 center;
  float total, start;
  if (fillMethod == FillMethod::Radial90) {
    const Vector2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    // Angles in degrees, counter-clockwise from the right, at which a clockwise sweep begins: from
    // the bottom-left corner it goes from 90, straight up, down to 0.
    const float starts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
    center = corners[origin], total = 90.0f, start = starts[origin];
  } else if (fillMethod == FillMethod::Radial180) {
    const Vector2 edges[4] = {{mid.x, mn.y}, {mn.x, mid.y}, {mid.x, mx.y}, {mx.x, mid.y}};
    const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
    center = edges[origin], total = 180.0f, start = starts[origin];
  } else {
    const float starts[4] = {-90.0f, 180.0f, 90.0f, 0.0f};
    center = mid, total = 360.0f, start = starts[origin];
  }
  float dir = -1.0f;
  if (!fillClockwise) {
    dir = 1.0f;
    // Counter-clockwise fills begin at the other end of the same arc; a full circle begins at the
    // same angle both ways.
    if (total < 360.0f) start -= total;
  }
  const float sweep = total * f;

  // Offsets along the sweep: regular steps plus the rect's corners, so edges stay straight.
  std::vector<float> offsets;
  // At most 6 degrees a step: a sweep of 45 gives 8 steps.
  const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 6.0f)));
  for (int i = 0; i <= steps; ++i) offsets.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
  const Vector2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
  for (const Vector2& k : corners) {
    Vector2 d = k - center;
    if (glm::length(d) < 1e-4f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Adding 720 keeps the value positive, as fmod would keep a minus sign. With start 90 and a
    // clockwise sweep, a corner at 45 lies 45 degrees along.
    float off = std::fmod((a - start) * dir + 720.0f, 360.0f);
    if (off > 0.0f && off < sweep) offsets.push_back(off);
  }
  std::sort(offsets.begin(), offsets.end());
  const UIVertex cv{center, UvAt(r, uv, center), c};
  Vector2 prev{};
  for (size_t i = 0; i < offsets.size(); ++i) {
    float a = (start + dir * offsets[i]) * Mathf::Deg2Rad;
    Vector2 p = ToEdge(r, center, {std::cos(a), std::sin(a)});
    if (i > 0) mesh.AddTriangle(cv, {prev, UvAt(r, uv, prev), c}, {p, UvAt(r, uv, p), c});
    prev = p;
  }
}

void RawImage::Awake() {
  if (!texture_ && !texturePath_.empty()) texture_ = Texture2D::Load(texturePath_);
}

void RawImage::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("texture", texturePath_);
  v.Field("uvRect", uvRect);
}

void RawImage::PopulateMesh(UIMesh& mesh, float) {
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // uvRect holds a size, not a far corner; a negative one mirrors the picture: (1, 0, -1, 1) runs
  // u from 1 to 0.
  mesh.AddQuad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color_);
}

}  // namespace engine::ui
