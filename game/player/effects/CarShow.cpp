/*
 * Build assembles the car's visible extras as child objects and stores most of them in the fields
 * of PlayerEffect and PlayerTail, which later switch them on and off. The helpers above it each
 * make one kind of part: a plain child, a copy of an effect template, a pair of tyre trails, the
 * brake lamps, and the spot light with its pool on the road. Positions are all in the frame of the
 * parent, so the parts travel with the car.
 */
#include "game/player/effects/CarShow.h"

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/player/effects/HeadlightPool.h"
#include "game/player/effects/PlayerEffect.h"
#include "game/player/effects/PlayerTail.h"
#include "game/player/effects/PlayerTrace.h"
#include "game/player/effects/TailLight.h"
#include "game/presentation/effects/BaseEffect.h"

namespace CarShow {
namespace {

using engine::Color;
using engine::Vector3;

engine::GameObject* Child(engine::GameObject* parent, const char* name, const Vector3& pos,
                          const Vector3& euler = Vector3(0.0f)) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // Attached before the pose is set, so that pos and euler count from the parent and not from the
  // world.
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->setLocalPosition(pos);
  go->transform()->setLocalEulerAngles(euler);
  return go;
}

// Keeps the template's own turn unless told otherwise.
Korvane::BaseEffect* Effect(engine::GameObject* car, const char* path, const Vector3& pos,
                            std::optional<Vector3> euler = std::nullopt) {
  // The result is null when the template is missing or carries no BaseEffect. Build stores it as
  // it comes, and the users of these fields test them before each call.
  const engine::GameObject* tpl = engine::Assets::LoadTemplate(path);
  if (!tpl) return nullptr;  // the asset layer names the missing file
  engine::GameObject* go = engine::Object::Instantiate(tpl);
  go->transform()->SetParent(car->transform(), false);
  go->transform()->setLocalPosition(pos);
  if (euler) go->transform()->setLocalEulerAngles(*euler);
  return go->GetComponent<Korvane::BaseEffect>();
}

// Marks lie flat on the road: each trail object is pitched to face the ground.
PlayerTrace* Trace(engine::GameObject* car, const char* name, float time, const Color& head, const Color& tail) {
  engine::GameObject* pair = Child(car, name, {0.0f, 0.0f, 0.0f});
  for (const char* side : {"Right", "Left"}) {
    // The trail sits 0.03 above the road, so that it does not share the road's depth.
    engine::GameObject* tyre = Child(pair, side, {0.0f, 0.03f, -0.6f}, {90.0f, 0.0f, 0.0f});
    auto* trail = tyre->AddComponent<engine::TrailRenderer>();
    trail->setTime(time);
    trail->setMinVertexDistance(0.2f);
    trail->setAlignment(engine::LineAlignment::TransformZ);
    // The material carries the hue, the vertex colours the fade.
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    // Alpha is held at 1 here because the vertex colours bring their own. For the brake marks the
    // material is opaque black and the vertices fade from 0.85 at the head to 0 at the tail.
    material->setColor(Color(head.r, head.g, head.b, 1.0f));
    trail->setSharedMaterial(material);
    trail->setColors(Color(1.0f, 1.0f, 1.0f, head.a), Color(1.0f, 1.0f, 1.0f, tail.a));
    // Off at first, so that a newly built car leaves no marks before a trace is activated.
    trail->setEnabled(false);
    tyre->AddComponent<TireTrace>();
  }
  return pair->AddComponent<PlayerTrace>();
}

TailLight* BrakeLights(engine::GameObject* car) {
  engine::GameObject* holder = Child(car, "TailLight", {0.0f, 0.4f, -0.97f});
  auto sprite = engine::Sprite::Load("Traffic/Sprites/Lamp");
  // The sign of x picks the name as well as the place: -0.33 gives "L" and 0.33 gives "R".
  for (float x : {-0.33f, 0.33f}) {
    // Facing back and a little up, toward the camera behind and above the car.
    engine::GameObject* lamp = Child(holder, x < 0 ? "L" : "R", {x, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f});
    lamp->transform()->setLocalScale(Vector3(0.9f, 0.9f, 1.0f));
    auto* r = lamp->AddComponent<engine::SpriteRenderer>();
    r->setSprite(sprite);
    r->setColor(Color(1.0f, 0.12f, 0.1f, 1.0f));
    r->setSortingOrder(2);
  }
  auto* lights = holder->AddComponent<TailLight>();
  // The state is set once both lamps hang below the holder, so the car starts out as not braking.
  lights->UpdateState(false);
  return lights;
}

engine::Light* Headlight(engine::GameObject* car) {
  // Pitched 25 degrees down from a height of 0.6, the middle of the beam meets the road about 1.3
  // ahead of the lamp (0.6 / tan 25°), well inside the range of 9.
  engine::GameObject* go = Child(car, "FrontLight", {0.0f, 0.6f, 1.0f}, {25.0f, 0.0f, 0.0f});
  auto* light = go->AddComponent<engine::Light>();
  light->setType(engine::LightType::Spot);
  // The intensity is a multiple of this dim warm colour, so that its steps stay gentle.
  light->setColor(Color(0.05f, 0.045f, 0.035f, 1.0f));
  light->setIntensity(PlayerEffect::kNormalIntensity);
  light->setSpotAngle(PlayerEffect::kNormalSpotAngle);
  light->setRange(9.0f);
  // The pool must share the light's parent: it reads the light's local position and places itself
  // by the same coordinates.
  Child(car, "FrontLightPool", Vector3(0.0f))->AddComponent<HeadlightPool>()->light = light;
  return light;
}

}  // namespace

// Components already on the car are reused, but the child objects are made anew on each call, so
// call this once for a car.
void Build(engine::GameObject* car) {
  if (!car) return;
  auto* effect = car->GetComponent<PlayerEffect>();
  if (!effect) effect = car->AddComponent<PlayerEffect>();
  auto* tail = car->GetComponent<PlayerTail>();
  if (!tail) tail = car->AddComponent<PlayerTail>();

  // These three give no angles and so keep the turn stored in their templates.
  effect->explodeEffect = Effect(car, kExplode, Vector3(0.0f));
  effect->barrierEffect = Effect(car, kBarrier, Vector3(0.0f));
  effect->crashEffect = Effect(car, kCrash, {0.0f, 0.5f, 0.6f});
  // Streaks rush past the car toward the back.
  effect->speedyEffect = Effect(car, kSpeedy, {0.0f, 0.6f, 3.0f}, Vector3(0.0f, 180.0f, 0.0f));
  effect->frontlight = Headlight(car);

  // Both smokes have the same place and turn, since PlayerTail stops one as it plays the other.
  tail->normalSmoke = Effect(car, kNormalSmoke, {0.3f, 0.2f, -1.0f}, Vector3(-20.0f, 180.0f, 0.0f));
  tail->powerUpSmoke = Effect(car, kPowerUpSmoke, {0.3f, 0.2f, -1.0f}, Vector3(-20.0f, 180.0f, 0.0f));
  tail->brakeTrace = Trace(car, "BrakeTrace", 1.6f, Color(0.0f, 0.0f, 0.0f, 0.85f), Color(0.0f, 0.0f, 0.0f, 0.0f));
  tail->powerTrace = Trace(car, "PowerTrace", 0.5f, Color(0.45f, 0.95f, 1.0f, 0.8f), Color(0.3f, 0.6f, 1.0f, 0.0f));
  BrakeLights(car);
}

}  // namespace CarShow
