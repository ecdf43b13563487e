#include "game/stage/Spawner.h"

#include "engine/assets/Assets.h"
#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

void Spawner::Awake() {
  if (!templateObject && !templatePath.empty()) templateObject = engine::Assets::LoadTemplate(templatePath);
}

void Spawner::Init(SpawnerType type, const engine::GameObject* targetTemplate) {
  spawnerType = type;
  templateObject = targetTemplate;
}

engine::Transform* Spawner::Pop() {
  for (const auto& t : spawnList) {
    if (t && !t->gameObject()->activeSelf()) {
      t->gameObject()->SetActive(true);
      return t.get();
    }
  }
  if (!templateObject) return nullptr;
  engine::GameObject* made = engine::Object::Instantiate(templateObject, transform(), false);
  made->SetActive(true);
  spawnList.emplace_back(made->transform());
  return made->transform();
}

engine::Transform* Spawner::Spawn(const engine::Vector3& pos) {
  engine::Transform* t = Pop();
  if (t) t->setLocalPosition(pos);
  return t;
}

engine::Transform* Spawner::Spawn(const engine::Vector3& pos, const engine::Vector3& rotation) {
  engine::Transform* t = Spawn(pos);
  if (t) t->setLocalEulerAngles(rotation);
  return t;
}

void Spawner::GetCurrentActiveObjList(std::vector<engine::Transform*>& out) const {
  out.clear();
  for (const auto& t : spawnList)
    if (t && t->gameObject()->activeSelf()) out.push_back(t.get());
}

std::vector<engine::Transform*> Spawner::GetCurrentActiveObjList() const {
  std::vector<engine::Transform*> out;
  GetCurrentActiveObjList(out);
  return out;
}

void Spawner::Remove(engine::Transform* obj) {
  if (obj) obj->gameObject()->SetActive(false);
}

void Spawner::RemoveAll() {
  for (const auto& t : spawnList)
    if (t && t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
}

void Spawner::DeleteAll() {
  for (const auto& child : gameObject()->children()) engine::Object::Destroy(child.get());
  spawnList.clear();
}

void Spawner::Reflect(engine::FieldVisitor& v) {
  v.Field("spawnerType", spawnerType);
  v.Field("template", templatePath);
}

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::Spawner);
