#pragma once
// The registry of pools: every pooled object is spawned through it. Pools are made on first
// request from the pool table; pools placed under the registry in the scene are used as they are.

#include <memory>
#include <unordered_map>

#include "game/core/SingletonMono.h"
#include "game/stage/Spawner.h"
#include "game/stage/SpawnerTable.h"

namespace Korvane {

class SpawnerManager : public SingletonMono<SpawnerManager> {
 public:
  void Awake() override;

  /// An active object of that kind, or none when the kind has no pool and none can be made.
  engine::Transform* Spawn(SpawnerType type);
  /// Component T of a spawned object; none when nothing was spawned or it has no T (the object
  /// stays active either way).
  template <class T>
  T* Spawn(SpawnerType type) {
    engine::Transform* t = Spawn(type);
    return t ? t->GetComponent<T>() : nullptr;
  }

  bool HasSpawner(SpawnerType key) const { return spawnerDict.count(static_cast<int>(key)) > 0; }
  /// Makes and registers a pool from the table; false (and an error line) when it cannot.
  bool CreateSpawner(SpawnerType type);
  /// Registers the pools already present on this object and its active children.
  void SortOrder();
  /// Makes now, filled, every pool an earlier scene made, so that the level's play clones nothing.
  void PrepareKnownPools();

  Spawner* GetSpawner(SpawnerType type) const;
  const std::shared_ptr<SpawnerTable>& Table() const { return table; }
  /// Uses this table from now on (tools, tests).
  void UseTable(std::shared_ptr<SpawnerTable> t) { table = std::move(t); }

 private:
  std::shared_ptr<SpawnerTable> table;
  std::unordered_map<int, engine::Ref<Spawner>> spawnerDict;
};

}  // namespace Korvane
