#include "game/stage/scenery/Terrain.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"

void Terrain::Init() {
  const engine::Color c = EnvironmentManager::Instance()->CurrentColor();
  if (auto* r = GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) r->sharedMaterial()->setColor(c);
  engine::RenderSettings::fogColor = c;
  if (auto* cam = engine::Camera::main()) cam->setBackgroundColor(c);
}

void Billboard::OnEnable() {
  StopCoroutine(cor.handle);
  cor.handle = StartCoroutine(Follow());
}

void Billboard::StartBillboard() {
  isBillboard = true;
  if (auto* cam = engine::Camera::main()) transform()->setForward(cam->transform()->forward());
}

engine::Routine Billboard::Follow() {
  engine::Ref<engine::Camera> cam = engine::Camera::main();
  while (true) {
    if (isBillboard && cam) transform()->setForward(cam->transform()->forward());
    co_await engine::NextFrame{};
  }
}

CROSSWAY_REGISTER_COMPONENT(Terrain);
CROSSWAY_REGISTER_COMPONENT(Billboard);
