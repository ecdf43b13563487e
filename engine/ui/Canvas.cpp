/*
 * Turns a canvas's object tree into a list of elements for hit tests and, on request, into
 * vertices, indices and batches for drawing. Rebuild sizes the root and starts Walk, which lays
 * out each object, narrows alpha and clip on the way down and hands visible graphics to Emit. Emit
 * clips their triangles and asks SlotFor which batch and texture slot they use. RaycastAll reruns
 * the walk without a mesh and reads the elements backwards. Layout and clipping use canvas units,
 * while the finished vertices are in target pixels. Enabled canvases share one static list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(Canvas);
CROSSWAY_REGISTER_COMPONENT(CanvasScaler);
CROSSWAY_REGISTER_COMPONENT(GraphicRaycaster);
CROSSWAY_REGISTER_COMPONENT(CanvasGroup);
CROSSWAY_REGISTER_COMPONENT(RectMask2D);


namespace {

// Adding 0.5 rounds to the nearest byte: 0.5 gives 128, and an alpha below about 0.002 gives 0.
// Emit uses this same rounding to skip triangles, so the test agrees with the byte it would store.
uint8_t AlphaByte(float a) { return static_cast<uint8_t>(Mathf::Clamp01(a) * 255.0f + 0.5f); }

// The list holds bare pointers, so a canvas has to be taken out before it is destroyed.
std::vector<Canvas*>& CanvasList() {
  static std::vector<Canvas*> list;
  return list;
}

// Emit compares against this exact value to skip clipping altogether. It is also a real rectangle,
// so the first mask met simply replaces it in the min and max of Walk.
constexpr Vector4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

bool InsideClip(Vector2 p, const Vector4& c) { return p.x >= c.x && p.y >= c.y && p.x <= c.z && p.y <= c.w; }

// Sutherland-Hodgman against one axis-aligned edge.
void ClipEdge(std::vector<UIVertex>& poly, std::vector<UIVertex>& out, int axis, float bound, bool keepAbove) {
  out.clear();
  auto inside = [&](const UIVertex& v) { return keepAbove ? v.position[axis] >= bound : v.position[axis] <= bound; };
  for (size_t i = 0; i < poly.size(); ++i) {
    const UIVertex& a = poly[i];
    const UIVertex& b = poly[(i + 1) % poly.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      // One end is inside and the other outside, so the divisor is not zero. An edge from 0 to 10
      // cut at 4 gives t = 0.4.
      float t = (bound - a.position[axis]) / (b.position[axis] - a.position[axis]);
      UIVertex m;
      m.position = a.position + (b.position - a.position) * t;
      m.uv = a.uv + (b.uv - a.uv) * t;
      m.color = Color::Lerp(a.color, b.color, t);
      out.push_back(m);
    }
  }
  // The result goes back into poly, ready for the next edge, and out keeps the old buffer for
  // reuse.
  poly.swap(out);
}

}  // namespace

float CanvasScaler::ScaleFor(Vector2 screen) const {
  // Falls back to 1 for a scale of zero or less, because canvasSize and ScreenToCanvas divide by
  // the result.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms makes doubling and halving weigh the same. With a 1080x1920 reference and
  // a 2160x1920 screen, lw is 1 and lh is 0: a match of 0 gives 2, 1 gives 1, and 0.5 gives about
  // 1.41.
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

void CanvasScaler::Reflect(FieldVisitor& v) {
  v.Field("uiScaleMode", uiScaleMode);
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
  v.Field("scaleFactor", scaleFactor);
}

const std::vector<Canvas*>& Canvas::allCanvases() { return CanvasList(); }

float Canvas::scaleFactor() const {
  auto* s = GetComponent<CanvasScaler>();
  return s ? s->ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}) : 1.0f;
}

// Matching width against a 1080x1920 reference, a 540x1200 screen has scale 0.5 and a canvas of
// 1080x2400: the width is held and the height follows the screen.
Vector2 Canvas::canvasSize() const {
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

float Canvas::drawDepth() const {
  float depth = worldCamera && renderMode == RenderMode::ScreenSpaceCamera ? worldCamera->depth() : 1000.0f;
  // Each sorting order adds 0.0001, so it separates canvases of equal depth; 10000 orders would
  // amount to one whole step of camera depth.
  return depth + static_cast<float>(sortingOrder) * 1e-4f;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  Vector2 screenSize{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // On a 2160x3840 screen at scale 2, the top right corner maps to (540, 960).
  return (screen - screenSize * 0.5f) / scaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
  Vector2 screenSize{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return p * scaleFactor() + screenSize * 0.5f;
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& l = CanvasList();
  // The check keeps a canvas from being listed twice.
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
  if (gameObject()->world()) gameObject()->world()->system<UISystem>();
}

void Canvas::OnDisable() { std::erase(CanvasList(), this); }
// Erasing a canvas that is already gone does nothing, so this may follow OnDisable.
void Canvas::OnDestroy() { std::erase(CanvasList(), this); }

void Canvas::Reflect(FieldVisitor& v) {
  v.Field("renderMode", renderMode);
  v.Field("worldCamera", worldCamera);
  v.Field("sortingOrder", sortingOrder);
  v.Field("planeDistance", planeDistance);
}

// Without buildMesh only the elements are replaced, and the vertices, indices and batches of the
// last mesh build stay as they were.
void Canvas::Rebuild(bool buildMesh, Vector2 targetSize) {
  elements_.clear();
  if (buildMesh) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
  }
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  const Vector2 size = canvasSize();
  // The root takes its size here, before the walk, because Walk applies layout only to the objects
  // below it.
  rt->SetRootSize(size);
  if (targetSize.x <= 0 || targetSize.y <= 0)
    targetSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  target_ = targetSize;
  targetScale_ = targetSize.x / size.x;
  // Multiplying by this inverse cancels the canvas object's own position, rotation and scale.
  Matrix4x4 rootInv = glm::inverse(transform()->localToWorldMatrix());
  Walk(gameObject(), rootInv, 1.0f, true, kNoClip, buildMesh, targetScale_, true);
}

// Alpha, blocks and clip are passed by value, so a change reaches an object's descendants but not
// its siblings. An object's own graphics come before its children's, which puts children on top.
void Canvas::Walk(GameObject* o, const Matrix4x4& rootInv, float alpha, bool blocks, Vector4 clip, bool buildMesh,
                  float pixelScale, bool isRoot) {
  if (!o->activeInHierarchy()) return;
  // A canvas inside this one draws on its own.
  if (!isRoot && o->GetComponent<Canvas>()) return;
  auto* rt = o->GetComponent<RectTransform>();
  // Layout has to run before the matrix is read below, and on a parent before its children.
  if (rt && !isRoot) rt->ApplyLayout();
  if (auto* group = o->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Once a group stops blocking raycasts, a
    // group deeper down cannot turn it back on.
    alpha *= group->alpha;
    blocks = blocks && group->blocksRaycasts;
  }
  Matrix4x4 toCanvas = rootInv * o->transform()->localToWorldMatrix();
  if (auto* mask = o->GetComponent<RectMask2D>(); rt && mask && mask->isActiveAndEnabled()) {
    Rect r = rt->rect();
    Vector2 a = Vector2(toCanvas * Vector4(r.x, r.y, 0, 1)), b = Vector2(toCanvas * Vector4(r.x + r.width, r.y + r.height, 0, 1));
    // Intersects the mask with the clip inherited so far: 0 to 100 with 50 to 150 leaves 50 to
    // 100. The inner min and max put the corners in order when a negative scale flips them. The
    // object's own graphics are clipped too.
    clip = {std::max(clip.x, std::min(a.x, b.x)), std::max(clip.y, std::min(a.y, b.y)),
            std::min(clip.z, std::max(a.x, b.x)), std::min(clip.w, std::max(a.y, b.y))};
  }
  for (const auto& c : o->components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->enabled()) continue;
    // Recorded even at zero alpha, so an invisible graphic can still be tapped.
    elements_.push_back({g, toCanvas, clip, blocks});
    if (buildMesh && alpha > 0.0f) Emit(g, toCanvas, alpha, clip, pixelScale);
  }
  for (const auto& child : o->children()) Walk(child.get(), rootInv, alpha, blocks, clip, buildMesh, pixelScale, false);
}

namespace {
int g_texturesPerDraw = 4;
}

int Canvas::texturesPerDraw() { return g_texturesPerDraw; }
// Four is the length of Batch::textures, which SlotFor fills up to this count.
void Canvas::setTexturesPerDraw(int count) { g_texturesPerDraw = std::clamp(count, 1, 4); }

// The slot returned belongs to the last batch, which may be a new one, so the caller must take
// batches_.back() after this call.
int Canvas::SlotFor(const UITexture& tex, bool wide) {
  if (batches_.empty()) batches_.push_back({});
  Batch* batch = &batches_.back();
  int found = -1;
  for (int i = 0; i < batch->textureCount; ++i)
    if (batch->textures[i] == tex) found = i;
  // A texture already present is reused, except that a wide element needs it to be the batch's
  // only one. A new texture needs an empty batch, or a narrow element and a free place. With A and
  // B bound and a limit of 4, a narrow C takes slot 2, while a wide A opens a new batch.
  const bool fits =
      found >= 0 ? !wide || batch->textureCount == 1
                 : batch->textureCount == 0 || (!wide && !batch->wide && batch->textureCount < g_texturesPerDraw);
  if (!fits) {
    batches_.push_back({});
    batch = &batches_.back();
    // Starting at the current end of the indices keeps each batch one unbroken range.
    batch->firstIndex = static_cast<uint32_t>(indices_.size());
    found = -1;
  }
  batch->wide = batch->wide || wide;
  if (found >= 0) return found;
  batch->textures[batch->textureCount] = tex;
  return batch->textureCount++;
}

void Canvas::Emit(Graphic* g, const Matrix4x4& toCanvas, float alpha, Vector4 clip, float pixelScale) {
  scratch_.Clear();
  g->PopulateMesh(scratch_, pixelScale);
  if (scratch_.indices.empty()) return;
  // A mesh without runs becomes a single run over all its indices with the graphic's main texture.
  if (scratch_.runs.empty()) scratch_.runs.push_back({0, g->mainTexture()});

  const Vector2 toPixels = target_ / canvasSize();
  const Vector2 half = target_ * 0.5f;
  const bool clipped = clip != kNoClip;
  auto put = [&](const UIVertex& v, int slot) {
    Vertex out;
    // Scales canvas units to target pixels and moves the origin from the centre to the bottom
    // left.
    out.x = v.position.x * toPixels.x + half.x;
    out.y = v.position.y * toPixels.y + half.y;
    out.u = v.uv.x, out.v = v.uv.y;
    Color c = v.color;
    c.a *= alpha;
    out.rgba[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
    out.rgba[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
    out.rgba[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
    out.rgba[3] = AlphaByte(c.a);
    out.slot = static_cast<float>(slot);
    vertices_.push_back(out);
    return static_cast<uint32_t>(vertices_.size() - 1);
  };

  // Positions become canvas units in place, the space the clip rectangle is in; put converts them
  // to pixels later.
  for (auto& v : scratch_.vertices) v.position = Vector2(toCanvas * Vector4(v.position, 0.0f, 1.0f));
  // Maps mesh vertices to output vertices, with UINT32_MAX for those not yet written. Vertices
  // used by no surviving triangle are never stored, and a shared one keeps the slot of the run
  // that first used it.
  remap_.assign(scratch_.vertices.size(), UINT32_MAX);
  for (size_t r = 0; r < scratch_.runs.size(); ++r) {
    const size_t first = scratch_.runs[r].firstIndex;
    // A run ends where the next begins, so runs must be in ascending index order.
    const size_t end = r + 1 < scratch_.runs.size() ? scratch_.runs[r + 1].firstIndex : scratch_.indices.size();
    if (first >= end) continue;
    float area = 0.0f;  // in target pixels
    for (size_t t = first; t + 2 < end; t += 3) {
      const Vector2 a = scratch_.vertices[scratch_.indices[t]].position * toPixels;
      const Vector2 b = scratch_.vertices[scratch_.indices[t + 1]].position * toPixels;
      const Vector2 c = scratch_.vertices[scratch_.indices[t + 2]].position * toPixels;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // On a 1080x1920 target the limit is 32400 pixels: a 200x200 quad counts as wide, a 100x100
    // one does not. The area is taken before clipping.
    const int slot = SlotFor(scratch_.runs[r].texture, area * 64.0f > target_.x * target_.y);
    Batch& batch = batches_.back();
    for (size_t t = first; t + 2 < end; t += 3) {
      const uint32_t ia = scratch_.indices[t], ib = scratch_.indices[t + 1], ic = scratch_.indices[t + 2];
      const UIVertex& a = scratch_.vertices[ia];
      const UIVertex& b = scratch_.vertices[ib];
      const UIVertex& c = scratch_.vertices[ic];
      // Wholly transparent: blending it leaves every pixel as it was, and filling costs the most.
      if (AlphaByte(a.color.a * alpha) == 0 && AlphaByte(b.color.a * alpha) == 0 && AlphaByte(c.color.a * alpha) == 0)
        continue;
      const bool inside = !clipped || (InsideClip(a.position, clip) && InsideClip(b.position, clip) &&
                                       InsideClip(c.position, clip));
      if (inside) {
        for (uint32_t i : {ia, ib, ic}) {
          if (remap_[i] == UINT32_MAX) remap_[i] = put(scratch_.vertices[i], slot);
          indices_.push_back(remap_[i]);
        }
        batch.indexCount += 3;
        continue;
      }
      // Clipping creates new corners, so these vertices bypass remap_ and are written for this
      // triangle alone.
      poly_.assign({a, b, c});
      ClipEdge(poly_, tmp_, 0, clip.x, true);
      if (!poly_.empty()) ClipEdge(poly_, tmp_, 0, clip.z, false);
      if (!poly_.empty()) ClipEdge(poly_, tmp_, 1, clip.y, true);
      if (!poly_.empty()) ClipEdge(poly_, tmp_, 1, clip.w, false);
      if (poly_.size() < 3) continue;
      const uint32_t base = static_cast<uint32_t>(vertices_.size());
      for (const auto& v : poly_) put(v, slot);
      // A triangle cut by a rectangle stays convex, so a fan from its first corner covers it: five
      // corners give 0-1-2, 0-2-3 and 0-3-4.
      for (uint32_t k = 1; k + 1 < poly_.size(); ++k) {
        indices_.push_back(base);
        indices_.push_back(base + k);
        indices_.push_back(base + k + 1);
        batch.indexCount += 3;
      }
    }
  }
}

std::vector<Graphic*> Canvas::RaycastAll(Vector2 screen) {
  // Refreshes layout and elements for the current screen without disturbing the mesh.
  Rebuild(false);
  std::vector<Graphic*> hits;
  const Vector2 p = ScreenToCanvas(screen);
  // Later elements are drawn over earlier ones, so walking backwards yields the topmost first.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const Element& e = *it;
    if (!e.blocksRaycasts || !e.graphic->raycastTarget() || !e.graphic->isActiveAndEnabled()) continue;
    if (!InsideClip(p, e.clip)) continue;
    auto* rt = e.graphic->rectTransform();
    if (!rt) continue;
    // The point is taken into the graphic's own rect space, so the test also holds for rotated or
    // scaled graphics.
    Vector4 local = glm::inverse(e.toCanvas) * Vector4(p, 0.0f, 1.0f);
    Vector2 lp{local.x, local.y};
    if (!rt->rect().Contains(lp) || !e.graphic->Raycast(lp)) continue;
    hits.push_back(e.graphic);
  }
  return hits;
}

}  // namespace engine::ui
