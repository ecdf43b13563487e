/*
 * Finds or builds the scene's layout nodes and hands them out through static calls. The root is
 * searched for by name before one is created; the other nodes go through Node, which fills an
 * empty slot and returns the stored node afterwards. Awake attaches nodes made earlier to the
 * root, so callers may ask for a node before or after it runs.
 */
#include "game/core/GameStructure.h"

#include "engine/scene/ComponentRegistry.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::GameStructure);

namespace Korvane {

engine::Transform* GameStructure::MyGameStructure() {
  if (!root_) {
    engine::GameObject* found = engine::GameObject::Find("GameStructure");
    root_ = found ? found->transform() : engine::GameObject::Create("GameStructure")->transform();
  }
  return root_.get();
}

engine::Transform* GameStructure::Node(engine::Ref<engine::Transform>& slot, const char* name, bool underRoot) {
  if (!slot) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (underRoot) go->transform()->SetParent(MyGameStructure(), false);
    slot = go->transform();
  }
  return slot.get();
}

engine::Transform* GameStructure::Managers() { return Node(managers_, "Managers", true); }
engine::Transform* GameStructure::Observers() { return Node(observers_, "Observers", true); }
engine::Transform* GameStructure::Common() { return Node(common_, "Common", true); }
engine::Transform* GameStructure::LevelDesign() { return Node(levelDesign_, "LevelDesign", false); }

engine::Transform* GameStructure::GetTrans(Type type) {
  switch (type) {
    case Type::Manager: return Managers();
    case Type::Observer: return Observers();
    case Type::LevelDesign: return LevelDesign();
    case Type::Common: return Common();
  }
  // Reached only when a number outside the enum was cast to Type.
  return nullptr;
}

void GameStructure::Awake() {
  SceneSingleton<GameStructure>::Awake();
  // The scene's own "GameStructure" object, if it has one, is the root.
  if (!root_) {
    if (engine::GameObject* found = engine::GameObject::Find("GameStructure")) root_ = found->transform();
  }
  // Empty slots are skipped, because Node attaches them when it makes them. levelDesign_ is left
  // out because it does not belong under the root.
  for (auto* slot : {&managers_, &observers_, &common_})
    if (*slot && (*slot)->parent() != MyGameStructure()) (*slot)->SetParent(MyGameStructure(), false);
}

}  // namespace Korvane
