#include "game/stage/billiards/BilliardsTrainRoad.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/SpawnerManager.h"
#include "game/traffic/CrossingAlarm.h"

using engine::Vector3;

void BilliardsTrainRoad::Awake() {
  BilliardsRoad::Awake();
  alarm = GetComponentInChildren<CrossingAlarm>(true);
}

void BilliardsTrainRoad::OnActivate() {
  BilliardsRoad::OnActivate();
  if (alarm) alarm->Activate();
  isCrash = false;
}

void BilliardsTrainRoad::OnDeactivate() {
  if (alarm) alarm->Deactivate();
  BilliardsRoad::OnDeactivate();
}

void BilliardsTrainRoad::Place(const LevelTable::Floor& floorInfo) {
  BilliardsRoad::Place(floorInfo);
  // The fillers keep the lane's own winding: the record's third value only picks the trains' way.
  trainsFromBehind = floorInfo.freeParam3 == 0.0f;
  // The rails run the trains' whole way.
  const float reach = static_cast<float>(laneLength) * 3.0f + runOn;
  FitStreet(-reach, reach);
  // The alarm stands beside the lane's way in, facing the car that turns onto it.
  if (alarm) {
    const Vector3 p = alarm->MyLocalPos();
    alarm->MoveLocalPos({p.x, p.y, -static_cast<float>(laneLength) / 2 - 1.0f});
  }
}

void BilliardsTrainRoad::OnCrash() {
  if (isCrash) return;
  isCrash = true;
  if (alarm) alarm->StopAlart();
}

void BilliardsTrainRoad::SpawnTrain() {
  if (isCrash) return;
  const float L = static_cast<float>(laneLength);
  const Vector3 at = MyWorldPos() + engine::V3::up * 0.02f + Forward() * L * 3.0f * (trainsFromBehind ? -1.0f : 1.0f);
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(Korvane::SpawnerType::Train);
  if (!t) return;
  t->setPosition(at);
  t->setForward(Forward() * (trainsFromBehind ? 1.0f : -1.0f));
  if (auto* vehicle = t->GetComponent<FloorVehicle>()) vehicle->Init(this, L * 5.0f + runOn, 1.0f);
  if (FloorGimmick* g = Gimmick())
    if (auto* obj = t->GetComponent<Korvane::MapObject>()) g->OnSpawnObstacle(obj);
}

void BilliardsTrainRoad::Reflect(engine::FieldVisitor& v) {
  BilliardsRoad::Reflect(v);
  v.Field("runOn", runOn);
}

CROSSWAY_REGISTER_COMPONENT(BilliardsTrainRoad);
