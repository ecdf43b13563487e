/*
 * Holds the car's paint and the bob of its body. The paintable renderers are looked up on first
 * need and kept, and setSkinID then puts one texture on all of them. The bob is a routine that
 * runs from OnActivate until one of the deactivation calls stops it.
 */
#include "game/player/effects/CarSkin.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/core/Singleton.h"
#include "game/economy/CarManager.h"

CROSSWAY_REGISTER_COMPONENT(CarSkin);

namespace {
// Windows, tyres and bumpers keep their own dark colours: only the white parts take the paint.
bool IsPaintable(engine::MeshRenderer* r) {
  // A renderer without a material counts as white and so as paintable. All three channels must
  // exceed 0.9, so a pure yellow part is left alone.
  const auto& m = r->sharedMaterial();
  const engine::Color c = m ? m->color() : engine::Color::white();
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
}  // namespace

void CarSkin::DeclareHandlers(engine::Handlers<CarSkin>& h) { h.Add(CarManager::SKIN_HANDLER, &CarSkin::setSkinID); }

void CarSkin::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("traceTrailWidth", traceTrailWidth);
  v.Field("distanceOfTire", distanceOfTire);
  v.Field("isShowTailLump", isShowTailLump);
  v.Field("tailLumpPos", tailLumpPos);
  v.Field("themaColor", themaColor);
  v.Field("themaColorEnd", themaColorEnd);
}

void CarSkin::Awake() {
  MapObject::Awake();
  rendererList.clear();
  renderersFound = false;
}

void CarSkin::FindRenderers() {
  // The parts wake after the root: their colours are known once the whole car is built.
  if (renderersFound) return;
  // Set even if nothing is found, so a call made before the parts exist leaves the list empty
  // until the next Awake.
  renderersFound = true;
  std::vector<engine::MeshRenderer*> found;
  gameObject()->GetComponentsInChildren<engine::MeshRenderer>(found, true);
  for (engine::MeshRenderer* r : found)
    if (IsPaintable(r)) rendererList.emplace_back(r);
}

const std::vector<engine::Ref<engine::MeshRenderer>>& CarSkin::RendererList() {
  FindRenderers();
  return rendererList;
}

void CarSkin::setSkinID(int value) {
  auto record = Korvane::Singleton<ConfigManager>::Instance()->Vehicle().Query(value);
  FindRenderers();
  // An unknown record, a car without paintable parts or a texture that fails to load leaves both
  // the old paint and the old skin number in place.
  if (!record || rendererList.empty()) return;
  std::shared_ptr<engine::Texture2D> tex = engine::Texture2D::Load("Car/Textures/" + record->Tex());
  if (!tex) return;
  skinID_ = value;
  for (auto& r : rendererList)
    if (r) r->material()->SetTexture("_MainTex", tex);
}

void CarSkin::OnActivate() {
  // Ending the earlier routine first keeps a repeated activation from running two bobs at once.
  StopIdling();
  if (!gameObject()->activeInHierarchy()) return;
  idling = true;
  idlingCor.handle = StartCoroutine(Idling());
}

void CarSkin::OnDeactivate() { StopIdling(); }

void CarSkin::Deactivate() { StopIdling(); }

void CarSkin::StopIdling() {
  StopCoroutine(idlingCor.handle);
  idling = false;
}

engine::Routine CarSkin::Idling() {
  const engine::Vector3 rest = engine::V3::one;
  const engine::Vector3 raised{1.0f, kIdlingHeight, 1.0f};
  // Each bob starts before the last has ended, so the body never settles.
  for (;;) {
    // A bob takes 0.3 seconds and the next starts after 0.25, so they overlap by 0.05.
    ChangeScale(rest, raised, kIdlingDuration);
    co_await engine::WaitForSeconds(kIdlingInterval);
  }
}
