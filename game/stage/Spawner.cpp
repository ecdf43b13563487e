#include "game/stage/Spawner.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/scene/ComponentRegistry.h"

namespace Korvane {
namespace {

// Templates outlive scenes, so what a level needed from a pool sizes the same pool in the next one.
std::unordered_map<const engine::GameObject*, size_t>& KnownSizes() {
  static std::unordered_map<const engine::GameObject*, size_t> sizes;
  return sizes;
}

}  // namespace

size_t Spawner::KnownSize(const engine::GameObject* targetTemplate) {
  auto it = KnownSizes().find(targetTemplate);
  // A quarter more than the busiest scene so far: later levels are busier.
  return it == KnownSizes().end() ? 0 : it->second + (it->second + 3) / 4;
}

void Spawner::Awake() {
  if (!templateObject && !templatePath.empty()) templateObject = engine::Assets::LoadTemplate(templatePath);
  Reserve(KnownSize(templateObject));
}

void Spawner::OnDestroy() {
  if (!templateObject) return;
  size_t& known = KnownSizes()[templateObject];
  known = std::max(known, mostActive);
}

void Spawner::Init(SpawnerType type, const engine::GameObject* targetTemplate) {
  spawnerType = type;
  templateObject = targetTemplate;
  Reserve(KnownSize(templateObject));
}

void Spawner::Reserve(size_t count) {
  if (!templateObject) return;
  while (spawnList.size() < count) {
    // Woken as a fresh instance is, then put back: its Start waits for the first hand-out.
    engine::GameObject* made = engine::Object::Instantiate(templateObject, transform(), false);
    made->SetActive(false);
    spawnList.emplace_back(made->transform());
  }
}

engine::Transform* Spawner::Pop() {
  for (size_t i = 0; i < spawnList.size(); ++i) {
    const auto& t = spawnList[i];
    if (t && !t->gameObject()->activeSelf()) {
      // The first free one is handed out, so every instance before it is in use.
      mostActive = std::max(mostActive, i + 1);
      t->gameObject()->SetActive(true);
      return t.get();
    }
  }
  if (!templateObject) return nullptr;
  engine::GameObject* made = engine::Object::Instantiate(templateObject, transform(), false);
  made->SetActive(true);
  spawnList.emplace_back(made->transform());
  mostActive = std::max(mostActive, spawnList.size());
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
