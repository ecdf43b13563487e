/*
 * Alternates two lamps with a routine and turns the sprite ones to the camera on each update.
 * Activate darkens the lamps, starts the routine and finds the camera; Deactivate stops both the
 * flashing and the turning. The lamps are told apart by index alone, 0 against 1.
 */
#include "game/traffic/PatLamp.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/camera/CameraProvider.h"

void PatLamp::Awake() { Collect(); }

void PatLamp::Collect() {
  lamps.clear();
  std::vector<engine::Renderer*> all;
  gameObject()->GetComponentsInChildren<engine::Renderer>(all, true);
  // Names lead the outer loop so that the lamps follow lampNames, whatever their order in the
  // hierarchy.
  for (const std::string& n : lampNames)
    for (auto* r : all)
      if (r->gameObject()->name() == n) lamps.push_back(r);
}

void PatLamp::Init() {
  for (size_t i = 0; i < lamps.size(); ++i) ShowLamp(i, false);
}

void PatLamp::ShowLamp(size_t i, bool show) {
  if (i < lamps.size()) lamps[i]->setEnabled(show);
}

void PatLamp::Activate() {
  if (lamps.empty()) Collect();
  Init();
  StopCoroutine(cor.handle);
  if (gameObject()->activeInHierarchy()) cor.handle = StartCoroutine(Flash());
  if (!provider) {
    auto* cameras = Korvane::CameraProvider::Instance();
    provider = cameras && cameras->mainCamera ? cameras->mainCamera.get() : engine::Camera::main();
  }
  isBillBoard = true;
}

void PatLamp::Deactivate() {
  // Stopped before Init darkens the lamps, or the routine could light one again.
  StopCoroutine(cor.handle);
  isBillBoard = false;
  Init();
}

engine::Routine PatLamp::Flash() {
  // Lamps past the second stay lit, since the loop below swaps 0 and 1 only.
  for (size_t i = 0; i < lamps.size(); ++i) ShowLamp(i, true);
  ShowLamp(0, true);
  ShowLamp(1, false);
  co_await engine::WaitForSeconds(lampInterval);
  bool first = false;
  while (true) {
    ShowLamp(0, first);
    ShowLamp(1, !first);
    first = !first;
    co_await engine::WaitForSeconds(lampInterval);
  }
}

void PatLamp::Update() {
  if (!isBillBoard || !provider) return;
  engine::Vector3 cam = provider->transform()->position();
  for (auto* lamp : lamps) {
    if (!dynamic_cast<engine::SpriteRenderer*>(lamp)) continue;  // solid lamps keep their pose
    engine::Transform* t = lamp->transform();
    // The target shares the lamp's x, so the lamp tilts toward the camera without turning
    // sideways.
    t->LookAt(engine::Vector3(t->position().x, cam.y, cam.z));
  }
}

void PatLamp::Reflect(engine::FieldVisitor& v) {
  v.Field("lampNames", lampNames);
  v.Field("lampInterval", lampInterval);
}

CROSSWAY_REGISTER_COMPONENT(PatLamp);
