/*
 * Keeps a pool for each kind and hands objects out of them. Awake registers the pools found in the
 * scene and loads the table; Spawn looks up the pool, has CreateSpawner build it from the table if
 * there is none, then activates the instance it gets. Kinds built from the table are also noted in
 * a static list, from which PrepareKnownPools rebuilds them in a later scene.
 */
#include "game/stage/SpawnerManager.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/EnumUtil.h"
#include "game/stage/MapObject.h"

namespace Korvane {
namespace {

// The kinds an earlier scene made pools of, in the order they were first made.
std::vector<SpawnerType>& KnownKinds() {
  static std::vector<SpawnerType> kinds;
  return kinds;
}

}  // namespace

void SpawnerManager::PrepareKnownPools() {
  // CreateSpawner appends only kinds that are not in this list yet, so it does not grow while
  // being walked.
  for (SpawnerType type : KnownKinds())
    if (!GetSpawner(type)) CreateSpawner(type);
}

void SpawnerManager::Awake() {
  SingletonMono::Awake();
  SortOrder();
  table = SpawnerTable::Load();
}

void SpawnerManager::SortOrder() {
  std::vector<Spawner*> found = GetComponentsInChildren<Spawner>(false);
  std::stable_sort(found.begin(), found.end(),
                   [](Spawner* a, Spawner* b) { return a->GetSpawnerType() < b->GetSpawnerType(); });
  // When two pools have the same kind, the one found later replaces the earlier; the stable sort
  // keeps their found order.
  for (Spawner* s : found) spawnerDict[static_cast<int>(s->GetSpawnerType())] = s;
}

Spawner* SpawnerManager::GetSpawner(SpawnerType type) const {
  auto it = spawnerDict.find(static_cast<int>(type));
  return it == spawnerDict.end() ? nullptr : it->second.get();
}

engine::Transform* SpawnerManager::Spawn(SpawnerType type) {
  Spawner* pool = GetSpawner(type);
  if (!pool) {
    if (!CreateSpawner(type)) return nullptr;
    pool = GetSpawner(type);
  }
  engine::Transform* t = pool->Spawn();
  if (!t) return nullptr;
  // The pool has already made the object active; this records its kind and runs OnActivate. An
  // object without a MapObject is returned as it is.
  if (auto* mapObject = t->GetComponent<MapObject>()) mapObject->Activate(type);
  return t;
}

bool SpawnerManager::CreateSpawner(SpawnerType type) {
  const SpawnerInfo* info = table ? table->Find(type) : nullptr;
  if (!info) {
    engine::Log::Error("error. has't " + EnumUtil::GetString(type) + " in spawner table");
    return false;
  }
  const engine::GameObject* templateObject = engine::Assets::LoadTemplate(info->templatePath);
  if (!templateObject) {
    engine::Log::Error("error. template " + info->templatePath + " of " + EnumUtil::GetString(type) +
                       " cannot be loaded");
    return false;
  }
  engine::GameObject* go = engine::GameObject::Create(templateObject->name() + "Spawner");
  go->transform()->SetParent(transform(), false);
  go->transform()->setPosition(engine::V3::zero);
  auto* spawner = go->AddComponent<Spawner>();
  // Init also fills the pool: if an earlier scene had 10 in use at most, it starts with 10 + (10 +
  // 3) / 4 = 13.
  spawner->Init(type, templateObject);
  spawnerDict[static_cast<int>(type)] = spawner;
  if (std::find(KnownKinds().begin(), KnownKinds().end(), type) == KnownKinds().end()) KnownKinds().push_back(type);
  return true;
}

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::SpawnerManager);
