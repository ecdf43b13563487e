/*
 * Recognises paintable parts of a train model by the colour of their shared material and later
 * swaps in the environment's tree materials. Collect fills the two renderer lists and Apply reads
 * them, so Collect must run first, and again for another model. Apply replaces the very materials
 * that Collect reads, so sorting has to happen while the marker colours are still on the model.
 */
#include "game/traffic/TrainLivery.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/EnvironmentManager.h"

namespace {
// The model tool's markers for parts the scheme paints.
constexpr unsigned kBodyMarker = 0xF2F2F2;
constexpr unsigned kRoofMarker = 0xA8A8A8;

unsigned Rgb(const engine::Color& c) {
  // Clamping and rounding bring a float channel back to its exact byte: 168 / 255 is about 0.6588,
  // and times 255 it rounds to 168, or 0xA8.
  auto byte = [](float f) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
}  // namespace

// The match is exact: 0xA8A8A8 is a roof, while 0xA9A9A9 falls through to Own and keeps its
// material.
TrainLivery::Part TrainLivery::PartOf(unsigned rgb) {
  switch (rgb) {
    case kBodyMarker: return Part::Body;
    case kRoofMarker: return Part::Roof;
    default: return Part::Own;
  }
}

void TrainLivery::Collect(engine::GameObject* model) {
  body.clear();
  roof.clear();
  if (!model) return;
  std::vector<engine::MeshRenderer*> renderers;
  model->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    if (!r->sharedMaterial()) continue;
    switch (PartOf(Rgb(r->sharedMaterial()->color()))) {
      case Part::Body: body.emplace_back(r); break;
      case Part::Roof: roof.emplace_back(r); break;
      case Part::Own: break;
    }
  }
}

void TrainLivery::Apply() const {
  auto* env = EnvironmentManager::Instance();
  if (!env) return;
  auto paint = [](const std::vector<engine::Ref<engine::MeshRenderer>>& parts, const auto& material) {
    // A missing scheme material leaves these parts as they are.
    if (!material) return;
    for (const auto& ref : parts)
      if (engine::MeshRenderer* r = ref.get()) r->setSharedMaterial(material);
  };
  paint(body, env->TreeMat());
  paint(roof, env->TreeShadeMat());
}
