/*
 * Colours the ground, the fog and the camera background alike, so that no edge shows between them,
 * and moves the ground along with the main camera. Billboard copies the camera's forward direction
 * in a coroutine that runs once a frame.
 */
#include "game/stage/scenery/Terrain.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"

void Terrain::Init() {
  const engine::Color c = EnvironmentManager::Instance()->CurrentColor();
  if (auto* r = GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) {
    // Its own copy: a template's colour material may be shared with other objects.
    auto own = std::make_shared<engine::Material>(*r->sharedMaterial());
    own->setColor(c);
    r->setSharedMaterial(own);
  }
  engine::RenderSettings::fogColor = c;
  if (auto* cam = engine::Camera::main()) cam->setBackgroundColor(c);
}

namespace {
// Deeper than any chasm or river bed seen from the camera's height above the car.
constexpr float kBelowCamera = 36.0f;
}  // namespace

// Runs after the frame's Update calls, so the ground follows camera moves made there. A camera at
// height 10 puts it at -26.
void Terrain::LateUpdate() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vector3 at = cam->transform()->position();
  engine::Vector3 p = transform()->position();
  p.x = at.x;
  p.y = at.y - kBelowCamera;
  p.z = at.z;
  transform()->setPosition(p);
}

void Billboard::OnEnable() {
  // Stops the earlier loop, so enabling again does not leave two running.
  StopCoroutine(cor.handle);
  cor.handle = StartCoroutine(Follow());
}

void Billboard::StartBillboard() {
  isBillboard = true;
  // Turns at once instead of waiting for the loop's next pass.
  if (auto* cam = engine::Camera::main()) transform()->setForward(cam->transform()->forward());
}

engine::Routine Billboard::Follow() {
  // The camera is picked once per enabling.
  engine::Ref<engine::Camera> cam = engine::Camera::main();
  while (true) {
    if (isBillboard && cam) transform()->setForward(cam->transform()->forward());
    co_await engine::NextFrame{};
  }
}

CROSSWAY_REGISTER_COMPONENT(Terrain);
CROSSWAY_REGISTER_COMPONENT(Billboard);
