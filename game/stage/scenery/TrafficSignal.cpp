/*
 * Builds the signal's model at Awake and fits a trigger box to it, so that contact is reported
 * without blocking anything.
 */
#include "game/stage/scenery/TrafficSignal.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/MapModel.h"
#include "game/stage/scenery/ModelBuilder.h"

void TrafficSignal::Awake() {
  MapObject::Awake();
  // An existing child "Model" is kept as it is, with no layer, scale or collider applied.
  if (transform()->Find("Model")) return;
  auto* env = EnvironmentManager::Instance();
  const Korvane::Environment* scheme = env ? env->MyEnvironment().get() : nullptr;
  // Without a manager, a scheme or a path in it, the default template is used.
  const std::string path =
      scheme && !scheme->trafficSignalModel.empty() ? scheme->trafficSignalModel : "Model/Signal/TrafficSignal";
  engine::GameObject* model = scenery::BuildModel(path, transform(), "Model", {0.4f, 3.3f, 0.4f});
  model->setLayer(engine::LayerMask::NameToLayer("Obstacle"));
  model->transform()->setLocalScale(initScale);
  model->AddComponent<Korvane::MapModel>();
  // Measured in the model's own space: the collider sits on the model and gets initScale from its
  // transform, so a box measured in the parent's space would be scaled twice.
  const engine::Bounds b = scenery::BoundsBelow(model, model->transform());
  auto* box = model->AddComponent<engine::BoxCollider>();
  box->setCenter(b.center);
  box->setSize(b.size());
  box->setIsTrigger(true);
}

void TrafficSignal::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("initScale", initScale);
}

CROSSWAY_REGISTER_COMPONENT(TrafficSignal);
