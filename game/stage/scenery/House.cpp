#include "game/stage/scenery/House.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/MapModel.h"
#include "game/stage/scenery/ModelBuilder.h"

void House::Awake() {
  MapObject::Awake();
  // Houses draw from a sequence of their own: building one never shifts the traffic's draws. It
  // is keyed on the house's place in its pool, so a scene's houses never depend on earlier scenes.
  const auto place = static_cast<uint32_t>(transform()->GetSiblingIndex());
  const engine::Random::State play = engine::Random::state();
  engine::Random::InitState(0x484f5553u + place);
  float mean = (initScale.x + initScale.y + initScale.z) / 3.0f;
  initScale = engine::Vector3(1.0f) * mean * engine::Random::Range(0.7f, 1.0f);

  if (!templateList.empty())
    templatePath = templateList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templateList.size())))];
  engine::Random::setState(play);
  engine::GameObject* model = scenery::BuildModel(templatePath, transform(), "Model", engine::Vector3(5, 6, 5));
  model->setTag("Obstacle");
  model->setLayer(engine::LayerMask::NameToLayer("Obstacle"));
  model->transform()->setLocalScale(initScale);
  model->transform()->setEulerAngles({0, -90, 0});
  engine::Bounds b = scenery::LocalBounds(model, model->transform());
  auto* box = model->AddComponent<engine::BoxCollider>();
  box->setCenter(b.center);
  box->setSize(b.size() - engine::Vector3(0.01f, 0, 0));
  box->setIsTrigger(true);
  model->AddComponent<Korvane::MapModel>();
}

void House::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("initScale", initScale);
  v.Field("template", templatePath);
  v.Field("templateList", templateList);
}

CROSSWAY_REGISTER_COMPONENT(House);
