/*
 * Builds a vehicle's model, collider and lamps at creation, picks its paint and switches its
 * lights with its state. Awake builds the model first and then gathers the lights and the horn
 * clip; Start draws a colour from the current stage's enemy table. After that, activation shows
 * the lights, while a launch or a barrier crash hides them before the base class takes over. The
 * lights list filled in Awake is what all later light calls work on.
 */
#include "game/traffic/BaseCar.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/EnemyTable.h"
#include "game/stage/MapModel.h"
#include "game/stage/StageManager.h"
#include "game/traffic/ObstacleLight.h"
#include "game/traffic/PatLamp.h"
#include "game/traffic/TrafficPaint.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

/// The box around the model's meshes in the model's own space (before its scale).
engine::Bounds MeshBounds(engine::GameObject* model) {
  std::vector<engine::MeshRenderer*> renderers;
  model->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  engine::Bounds out;
  bool any = false;
  for (auto* r : renderers) {
    engine::Bounds b = r->bounds();
    // Each bit of i picks max or min on one axis: i = 5 gives max x, min y, max z. All eight
    // corners are needed because a rotated model would make two opposite ones too small a sample.
    for (int i = 0; i < 8; ++i) {
      engine::Vector3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                             (i & 4) ? b.max().z : b.min().z};
      engine::Vector3 p = model->transform()->InverseTransformPoint(corner);
      // The box starts at the first corner; growing it from a default box would pull in a point
      // that belongs to no mesh.
      if (!any) {
        out.center = p;
        any = true;
      } else {
        out.Encapsulate(p);
      }
    }
  }
  // A model without meshes still gets a box with some volume.
  if (!any) out.extents = engine::Vector3(0.5f);
  return out;
}

}  // namespace

void BaseCar::Awake() {
  // Must run before the lights are gathered, since it adds ObstacleLight components to the model's
  // lamps.
  BuildModel();
  Obstacle::Awake();
  lights = GetComponentsInChildren<ObstacleLight>(true);
  if (!hornSoundPath.empty()) hornSound = engine::AudioClip::Load(hornSoundPath);
}

void BaseCar::BuildModel() {
  if (transform()->Find("Model")) return;  // authored in the template
  const std::string path = ModelPath();
  const engine::GameObject* tmpl = path.empty() ? nullptr : engine::Assets::LoadTemplate(path);
  engine::GameObject* model;
  if (tmpl) {
    model = engine::Object::Instantiate(tmpl, transform(), false);
  } else {
    // A missing template is not fatal: an empty Model object takes its place, so the tag, layer
    // and collider below still apply.
    engine::Log::Warning("error. vehicle " + name() + " has no model '" + path + "'");
    model = engine::GameObject::Create("Model");
    model->transform()->SetParent(transform(), false);
  }
  model->setName("Model");
  model->setTag("Obstacle");
  model->setLayer(engine::LayerMask::NameToLayer(OBSTACLE_LAYER));
  model->transform()->setLocalScale(initScale);
  // Measured in the model's own space, because the collider sits on the model and is scaled with
  // it. A mesh 2 wide under a scale of 1.5 measures 2 here and ends up 3 wide in the world, not
  // 4.5.
  engine::Bounds b = MeshBounds(model);
  auto* box = model->AddComponent<engine::BoxCollider>();
  box->setSize(b.size() - engine::Vector3(0.01f, 0.0f, 0.0f));
  box->setCenter(b.center);
  // The model's lamps become the car's lights.
  std::vector<engine::SpriteRenderer*> sprites;
  model->GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
  for (auto* s : sprites) {
    // A lamp that already carries a light keeps its authored type. The others are sorted by name
    // prefix, and sprites with neither prefix stay plain.
    if (s->GetComponent<ObstacleLight>()) continue;
    const std::string& n = s->gameObject()->name();
    if (StartsWith(n, "HeadLight"))
      s->gameObject()->AddComponent<ObstacleLight>()->setType(ObstacleLight::LightType::Head);
    else if (StartsWith(n, "BackLight"))
      s->gameObject()->AddComponent<ObstacleLight>()->setType(ObstacleLight::LightType::Back);
  }
  model->AddComponent<Korvane::MapModel>();
}

void BaseCar::Start() {
  // Without a stage, a table or an entry for this spawner type, the car keeps the colours of its
  // template.
  StageManager* stage = StageManager::Peek();
  const EnemyTable* table = stage ? stage->CurrentEnemyTable() : nullptr;
  const EnemyTable::EnemyInfo* info = table ? table->GetEnemyInfo(MySpawnerType()) : nullptr;
  if (info && info->HasColorVariation()) ApplyColorVariation(info->colorVariationList, TrafficPaint::PlayerColour());
}

void BaseCar::ApplyColorVariation(const std::vector<std::string>& variations,
                                  const std::optional<engine::Color>& playerColour) {
  std::vector<engine::Color> colours;
  // One colour per path, in the same order, so an index fits both lists. A path without a readable
  // colour counts as white to keep them aligned.
  for (const std::string& path : variations)
    colours.push_back(TrafficPaint::ColourOf(path).value_or(engine::Color::white()));
  const std::vector<int> allowed = TrafficPaint::AllowedAgainst(colours, playerColour);
  // One draw whatever the choice, so the rest of the run's random sequence is unchanged.
  const int pick = allowed[engine::Random::Range(0, static_cast<int>(allowed.size()))];
  colorVariation = variations[pick];
  // Looked up again because the white used above for an unreadable path is only for comparison and
  // must not be painted on.
  if (TrafficPaint::ColourOf(colorVariation)) {
    engine::Transform* model = transform()->Find("Model");
    TrafficPaint::Paint(model ? model->gameObject() : nullptr, colours[pick]);
  } else {
    engine::Log::Warning("error. vehicle " + name() + " has no colour texture '" + colorVariation + "'");
  }
}

void BaseCar::OnActivate() {
  Obstacle::OnActivate();
  ShowLights();
  if (auto* lamp = GetComponent<PatLamp>()) lamp->Activate();
}

void BaseCar::OnDeactivate() {
  Obstacle::OnDeactivate();
  if (auto* lamp = GetComponent<PatLamp>()) lamp->Deactivate();
}

void BaseCar::OnTriggerEnter(engine::Collider* other) { OnNearMissAreaEnter(other); }

void BaseCar::OnNearMissAreaEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("NearMissArea") || !hornSound) return;
  if (auto* sound = Korvane::SoundManager::Instance())
    sound->Play(Korvane::SoundType::SE, hornSound, Korvane::SoundManager::Space::TwoD, 0, 0.5f);
}

void BaseCar::Lanch() {
  HideLights();
  Obstacle::Lanch();
}

void BaseCar::OnCrashBarrier(const engine::Vector3& centerPos) {
  HideLights();
  Obstacle::OnCrashBarrier(centerPos);
}

void BaseCar::ShowLights() {
  for (auto* l : lights) l->Show();
}

void BaseCar::HideLights() {
  for (auto* l : lights) l->Hide();
}

void BaseCar::Reflect(engine::FieldVisitor& v) {
  Obstacle::Reflect(v);
  // The field holds the path, not the clip; Awake loads it once, so changing the path later leaves
  // the horn as it was.
  v.Field("hornSound", hornSoundPath);
  v.Field("initScale", initScale);
  v.Field("isTowCoin", isTowCoin);
  v.Field("modelPath", modelPath);
}

// The truck's own path comes first, then the environment's, then the built-in one. BuildModel asks
// once, so a later change of environment leaves existing trucks alone.
std::string Truck::ModelPath() const {
  if (!modelPath.empty()) return modelPath;
  auto* manager = EnvironmentManager::Instance();
  if (manager && manager->MyEnvironment()) return manager->MyEnvironment()->truckModel;
  return "Model/Traffic/Truck";
}

CROSSWAY_REGISTER_COMPONENT(BaseCar);
CROSSWAY_REGISTER_COMPONENT(Car);
CROSSWAY_REGISTER_COMPONENT(Bus);
CROSSWAY_REGISTER_COMPONENT(Truck);
