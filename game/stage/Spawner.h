#pragma once
// One pool: a template and every instance made from it. Instances go back by deactivation and
// are handed out again; nothing is destroyed in play.

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "game/stage/SpawnerType.h"

namespace Korvane {

class Spawner : public engine::Script<Spawner> {
 public:
  void Awake() override;
  void OnDestroy() override;

  void Init(SpawnerType type, const engine::GameObject* targetTemplate);
  /// Later instances come from the new template; existing ones stay.
  void UpdateTemplate(const engine::GameObject* newTemplate) { templateObject = newTemplate; }

  /// The first inactive instance made active again, else a new one.
  virtual engine::Transform* Pop();
  engine::Transform* Spawn() { return Pop(); }
  engine::Transform* Spawn(const engine::Vector3& pos);
  engine::Transform* Spawn(const engine::Vector3& pos, const engine::Vector3& rotation);

  /// The active instances in pool order, into `out` (cleared first).
  void GetCurrentActiveObjList(std::vector<engine::Transform*>& out) const;
  std::vector<engine::Transform*> GetCurrentActiveObjList() const;
  void Remove(engine::Transform* obj);
  void RemoveAll();
  /// Destroys every instance; the only way a pool shrinks.
  void DeleteAll();

  SpawnerType GetSpawnerType() const { return spawnerType; }
  const engine::GameObject* Template() const { return templateObject; }
  size_t Count() const { return spawnList.size(); }
  /// Makes inactive instances until the pool holds `count`, so that play hands out without cloning.
  void Reserve(size_t count);
  /// What a pool of this template should hold from the start: the most an earlier scene held, and
  /// some room over it (0 when no scene has made one).
  static size_t KnownSize(const engine::GameObject* targetTemplate);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  SpawnerType spawnerType = SpawnerType::Null;
  const engine::GameObject* templateObject = nullptr;
  /// A template asset path, for pools authored in a scene.
  std::string templatePath;
  std::vector<engine::Ref<engine::Transform>> spawnList;
  /// The most instances in use at once; what the next scene's pool is sized from, not the reserve.
  size_t mostActive = 0;
};

}  // namespace Korvane
