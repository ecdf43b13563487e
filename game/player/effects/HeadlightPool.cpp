/*
 * Draws a spot light's effect on the road as a single textured quad. Shape works out where the
 * cone lands, paints that pattern scaled to a peak of 1 and fits the quad to it. LateUpdate calls
 * it again only when the angle or range has changed, and puts colour and intensity into the
 * material each frame. SpotOnGround is the formula behind both the search and the painting.
 */
#include "game/player/effects/HeadlightPool.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

CROSSWAY_REGISTER_COMPONENT(HeadlightPool);

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kTexWidth = 32, kTexLength = 64;
constexpr int kSearch = 48;
constexpr float kFaint = 0.02f;    // of the peak: where the pool ends
constexpr float kLift = 0.03f;     // over the road, clear of its depth
constexpr float kSurface = 0.45f;  // the road's brightness: the spot scaled the surface's colour
constexpr float kMinAngle = 1.0f, kMaxAngle = 179.0f;

}  // namespace

float HeadlightPool::SpotOnGround(const Vector3& apex, const Vector3& forward, float range, float spotAngle,
                                  const Vector3& ground) {
  const float half = std::clamp(spotAngle, kMinAngle, kMaxAngle) * 0.5f * engine::Mathf::Deg2Rad;
  // Light is full within three quarters of the half angle and fades to nothing at its edge: a 40
  // degree spot is full up to 15 degrees off the axis and dark from 20.
  const float outer = std::cos(half), inner = std::cos(half * 0.75f);
  const Vector3 toLight = apex - ground;
  const float d = glm::length(toLight);
  // Guards the two divisions below, by the distance and by the range.
  if (d < 1e-4f || range <= 0.0f) return 0.0f;
  const Vector3 l = toLight / d;
  // Squared in the result, this falls smoothly to 0 at the range. At half the range it is 0.75,
  // which gives 0.5625.
  const float r = std::clamp(1.0f - (d * d) / (range * range), 0.0f, 1.0f);
  const float t = std::clamp((glm::dot(-l, forward) - outer) / std::max(inner - outer, 1e-6f), 0.0f, 1.0f);
  const float cone = t * t * (3.0f - 2.0f * t);
  // On flat ground l.y is the cosine of the angle of incidence; a light below the ground gives 0.
  return std::max(l.y, 0.0f) * r * r * cone;
}

void HeadlightPool::Start() {
  if (!material_) {
    material_ = std::make_shared<engine::Material>("Unlit/Additive");
    texture_ = std::make_shared<engine::Texture2D>(kTexWidth, kTexLength);
    material_->setMainTexture(texture_);
    gameObject()->AddComponent<engine::MeshFilter>()->setSharedMesh(
        engine::Primitives::Get(engine::PrimitiveType::Quad));
    gameObject()->AddComponent<engine::MeshRenderer>()->setSharedMaterial(material_);
  }
  // Run once here so that the quad has its shape and the spot is off without waiting for the next
  // update.
  LateUpdate();
}

void HeadlightPool::LateUpdate() {
  engine::Light* l = light.get();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!l || !renderer || !material_) return;
  if (l->enabled()) l->setEnabled(false);
  // Exact comparison works because the stored values are plain copies. They begin at -1, which
  // forces the first shaping.
  if (l->spotAngle() != shapedAngle_ || l->range() != shapedRange_) Shape();
  // The texture was divided by the peak, so the peak is multiplied back in here. Doubling the
  // intensity from 10 to 20 just doubles this colour, with no repainting.
  const Color c = l->color() * (l->intensity() * peak_ * kSurface);
  material_->setColor(Color(c.r, c.g, c.b, 1.0f));
  renderer->setEnabled(peak_ > 0.0f);
}

void HeadlightPool::Reflect(engine::FieldVisitor& v) { v.Field("light", light); }

// Finds where the cone meets the ground under the light, then paints that rectangle.
void HeadlightPool::Shape() {
  engine::Light* l = light.get();
  shapedAngle_ = l->spotAngle();
  shapedRange_ = l->range();
  const engine::Transform* lt = l->transform();
  const Vector3 apex = lt->localPosition();
  const Vector3 forward = lt->localRotation() * Vector3(0.0f, 0.0f, 1.0f);
  const float range = std::max(shapedRange_, 1e-3f);
  auto at = [&](float x, float z) { return SpotOnGround(apex, forward, range, shapedAngle_, Vector3(x, 0.0f, z)); };

  // The samples span the range on either side of the light: with a range of 9 the 48 points lie 18
  // / 47, or about 0.38, apart.
  const float cell = 2.0f * range / (kSearch - 1);
  peak_ = 0.0f;
  for (int i = 0; i < kSearch; ++i)
    for (int j = 0; j < kSearch; ++j) peak_ = std::max(peak_, at(apex.x - range + i * cell, apex.z - range + j * cell));
  // Nothing reaches the ground. The old texture can stay, as LateUpdate hides the renderer while
  // the peak is 0.
  if (peak_ <= 0.0f) return;
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
  for (int i = 0; i < kSearch; ++i)
    for (int j = 0; j < kSearch; ++j) {
      const float x = apex.x - range + i * cell, z = apex.z - range + j * cell;
      // The faint outer rim is left out of the bounds, so that the few texels are spent on the
      // visible part.
      if (at(x, z) < peak_ * kFaint) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
    }
  // A cell of margin all round, so that the border texels are dark and clamping shows nothing.
  x0 -= cell, x1 += cell, z0 -= cell, z1 += cell;
  for (int v = 0; v < kTexLength; ++v)
    for (int u = 0; u < kTexWidth; ++u) {
      const bool border = u == 0 || v == 0 || u == kTexWidth - 1 || v == kTexLength - 1;
      // Half a texel is added to sample at texel centres.
      const float x = x0 + (x1 - x0) * (u + 0.5f) / kTexWidth, z = z0 + (z1 - z0) * (v + 0.5f) / kTexLength;
      const float k = border ? 0.0f : at(x, z) / peak_;
      texture_->SetPixel(u, v, Color(k, k, k, 1.0f));
    }
  texture_->Apply();
  // The quad faces -z with its texture's v along y: laid flat, v runs forward.
  transform()->setLocalPosition({(x0 + x1) * 0.5f, kLift, (z0 + z1) * 0.5f});
  transform()->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  // The quad's own y axis lies along z after the pitch, so the z extent goes into the y scale.
  transform()->setLocalScale({x1 - x0, z1 - z0, 1.0f});
}
