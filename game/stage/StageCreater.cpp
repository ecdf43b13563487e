/*
 * Lays the floors of a level in a row and takes away those left behind the player. CreateStage
 * lays the lead-in and the first stretch, and CreateNextFloor adds the rest one by one; whichever
 * lays the last floor also adds the goal and the floors after it. The floors form a chain from
 * currentEndFloor, the oldest still kept, to prevSpawnFloor, the newest. While the player is in
 * play, RemoveFloorRoutine regularly passes the player's floor to ThroughFloor, which shortens the
 * chain from its old end.
 */
#include "game/stage/StageCreater.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AppConst.h"
#include "game/core/EnumUtil.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/stage/AirSpace.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorPlayer.h"
#include "game/stage/Goal.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/water/MovableBridge.h"

using Korvane::SpawnerType;

void StageCreater::Awake() {
  playerProvider = FloorPlayer::Find();
  if (playerProvider) {
    playerObject_.reset(engine::GameObject::Find("Player"));
    playerProvider->OnActivateAction().Add(this, &StageCreater::ActivateRemoveFloor);
    playerProvider->OnReactivateAction().Add(this, &StageCreater::ActivateRemoveFloor);
    playerProvider->OnDeactivateAction().Add(this, &StageCreater::StopRemoveFloor);
  }
  // OnGoal belongs to the class, not to one goal, so the handle is kept for OnDestroy to take the
  // subscription back.
  if (!AppConst::IsStageEditor) goalHandler_ = Goal::OnGoal.Add(this, &StageCreater::DeactivateRemoveFloor);
}

void StageCreater::OnDestroy() {
  if (goalHandler_ >= 0) Goal::OnGoal.Remove(goalHandler_);
  goalHandler_ = -1;
  // The provider is used only while the player object still exists, as it may be destroyed before
  // this one.
  if (playerProvider && playerObject_.object()) {
    playerProvider->OnActivateAction().RemoveAll(this);
    playerProvider->OnReactivateAction().RemoveAll(this);
    playerProvider->OnDeactivateAction().RemoveAll(this);
  }
  playerProvider = nullptr;
}

void StageCreater::CreateStage(std::shared_ptr<LevelTable> targetTable) {
  if (targetTable == currentTable) return;
  currentTable = std::move(targetTable);
  // Counts the entries of floorList laid so far. Lead-in floors do not advance it and get negative
  // numbers; three of them would be -3, -2 and -1.
  currentIndex = 0;
  if (!currentTable) return;
  // Every level is built once in a freshly loaded scene, so the chain starts empty.
  for (int i = 0; i < LEAD_IN_FLOOR_COUNT; ++i)
    CreateFloor(LevelTable::Floor(LineType::None, 0), i - LEAD_IN_FLOOR_COUNT);
  const int count = std::min(currentTable->MaxFloorCount(), MAX_FLOOR_COUNT);
  while (currentIndex < count) {
    CreateFloor((*currentTable->floorList)[currentIndex], currentIndex);
    ++currentIndex;
  }
  // A longer level gets its goal from CreateNextFloor once its last floor is laid.
  if (currentTable->MaxFloorCount() <= MAX_FLOOR_COUNT) {
    CreateGoal();
    CreateFloorAfterGoal();
  }
  engine::Log::Info("LevelName: " + currentTable->name);
}

void StageCreater::CreateNextFloor() {
  if (IsCreatedAllFloor()) return;
  GroundManager* ground = GroundManager::Instance();
  // Switched on only after the early return above, so it is switched off again on each path that
  // set it.
  ground->SetSceneryPaced(true);
  CreateFloor((*currentTable->floorList)[currentIndex], currentIndex);
  ++currentIndex;
  // Checked again after the step, so the goal follows the last floor in the same call; later calls
  // return at the top and add no second one.
  if (IsCreatedAllFloor()) {
    CreateGoal();
    CreateFloorAfterGoal();
  }
  ground->SetSceneryPaced(false);
}

void StageCreater::CreateFloor(const LevelTable::Floor& floorInfo, int floorNum) {
  const SpawnerType kind = GetSpawnerType(floorInfo.lineType);
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(kind);
  // The registry has reported a kind without a pool; the chain simply goes on without it.
  if (!t) return;
  auto* floor = t->GetComponent<BaseFloor>();
  if (!floor) {
    engine::Log::Error("error. " + EnumUtil::GetString(kind) + " template has no floor");
    // Deactivation gives the instance back to its pool.
    t->gameObject()->SetActive(false);
    return;
  }
  const auto& list = *currentTable->floorList;
  // currentIndex is still the entry being laid, so + 1 is the one after it; callers must advance
  // it only after this call. A movable bridge learns whether a river follows, and a signal space
  // gets its traffic signal only before a road. Filler floors are of kind None and match neither
  // case.
  if (currentIndex + 1 < static_cast<int>(list.size()) && floorInfo.lineType == LineType::MovableBridge)
    if (auto* bridge = dynamic_cast<MovableBridge*>(floor))
      bridge->UpdateState(list[currentIndex + 1].lineType == LineType::River);
  if (currentIndex + 1 < static_cast<int>(list.size()) && floorInfo.lineType == LineType::Signal &&
      list[currentIndex + 1].lineType == LineType::Road)
    if (auto* air = dynamic_cast<AirSpace*>(floor)) air->PutTrafficSignal();

  // Init gets the floor before this one, null for the first, and must run before prevSpawnFloor
  // moves on.
  floor->Init(prevSpawnFloor.get(), floorInfo, roadLegnth, roadWidth, floorNum, totalSpawnFloorCount);
  if (BaseFloor* prev = prevSpawnFloor.get()) prev->SetNextFloor(floor);
  prevSpawnFloor = floor;
  if (!currentEndFloor) currentEndFloor = floor;
  // Advanced only for a floor that joined the chain, so total ids stay consecutive even when a
  // kind was skipped; ThroughFloor relies on this when it subtracts them.
  ++totalSpawnFloorCount;
}

void StageCreater::CreateGoal() {
  auto* goal = Korvane::SpawnerManager::Instance()->Spawn<BaseFloor>(SpawnerType::Goal);
  if (!goal) return;
  // Not linked: the first floor after it is placed on the same spot, under the goal.
  goal->Init(prevSpawnFloor.get(), LevelTable::Floor(LineType::None, 0), roadLegnth, roadWidth,
             currentTable->MaxFloorCount(), totalSpawnFloorCount);
  // The goal used the current total id without advancing it, so the next floor gets the same one.
  // Being outside the chain, it is not removed by ThroughFloor.
  goal_ = goal;
  goalPos = goal->MyWorldPos().z;
}

void StageCreater::CreateFloorAfterGoal() {
  // These floors share one floor number but have total ids of their own, so the chain goes on past
  // the goal.
  for (int i = 0; i < afterGoalFloorCount; ++i) CreateFloor(LevelTable::Floor(LineType::None, 0), AFTER_GOAL_FLOOR_ID);
}

// Removes floors that lie k or more behind the player. With k = 3 and the player on floor 10, an
// end floor 8 stays, while an end floor 7 is deactivated and 8 becomes the end.
void StageCreater::ThroughFloor(int nowTotalFloorId) {
  BaseFloor* end = currentEndFloor.get();
  if (!end) return;
  const int k = afterRemoveFloorCount;
  const int lag = nowTotalFloorId - end->TotalFloorId();
  if (lag < k) return;
  if (lag < 2 * k) {
    if (!end->NextFloor) return;
    // NextFloor is read after this call, so deactivating a floor must leave its link in place.
    end->Deactivate();
    currentEndFloor = end->NextFloor;
    return;
  }
  // Catches up when the player is far ahead. With k = 3, the player on 10 and the end at 2, floors
  // 2 to 7 go and 8 is the new end. The newest floor has no next one and is kept, so the chain
  // never becomes empty.
  while (end && end->NextFloor) {
    end->Deactivate();
    end = end->NextFloor;
    currentEndFloor = end;
    if (nowTotalFloorId - end->TotalFloorId() < k) break;
  }
}

void StageCreater::ActivateRemoveFloor() {
  // A reactivation may come while a routine still runs; stopping it first keeps a single one.
  DeactivateRemoveFloor();
  removeCor.handle = StartCoroutine(RemoveFloorRoutine());
}

void StageCreater::DeactivateRemoveFloor() {
  if (removeCor.handle) StopCoroutine(removeCor.handle);
  removeCor.handle = {};
}

engine::Routine StageCreater::RemoveFloorRoutine() {
  for (bool first = true;; first = false) {
    if (!playerProvider || !playerObject_.object()) break;
    const int state = playerProvider->PlayerState();
    // Any other player state ends the routine; the next activation event starts a new one.
    if (state != FloorPlayer::Ignore && state != FloorPlayer::Operational) break;
    // The first pass removes nothing, so the earliest removal comes half a second after the start.
    if (!first)
      if (BaseFloor* f = playerProvider->CurrentFloor()) ThroughFloor(f->TotalFloorId());
    co_await engine::WaitForSeconds(0.5);
  }
  // Forgets the finished routine, so that DeactivateRemoveFloor does not try to stop it.
  removeCor.handle = {};
}

MeshInfo StageCreater::GetMeshInfo(const engine::Vector3& position, float width) {
  MeshInfo info(position, engine::V3::forward);
  // The right edge comes first, then the left: at x 2 with width 10 they lie at 7 and -3.
  info.SetMeshWidth(position + engine::V3::right * (width / 2), position + engine::V3::left * (width / 2));
  return info;
}

// Building and Signal share one pool; CreateFloor tells them apart by the line type. A value
// outside the listed kinds gives Null.
SpawnerType StageCreater::GetSpawnerType(LineType lineType) {
  switch (lineType) {
    case LineType::Building: return SpawnerType::BuildingSpace;
    case LineType::Road: return SpawnerType::Road;
    case LineType::Signal: return SpawnerType::BuildingSpace;
    case LineType::Train: return SpawnerType::TrainRoad;
    case LineType::None: return SpawnerType::AirSpace;
    case LineType::Cliff: return SpawnerType::Cliff;
    case LineType::River: return SpawnerType::River;
    case LineType::Billiards: return SpawnerType::BilliardsRoad;
    case LineType::TrainBilliards: return SpawnerType::BilliardsTrainRoad;
    case LineType::ThreeLine: return SpawnerType::ThreeLineRoad;
    case LineType::Horizontal: return SpawnerType::HorizontalRoad;
    case LineType::Tutorial_start: return SpawnerType::Tutorial_start;
    case LineType::Tutorial_end: return SpawnerType::Tutorial_end;
    case LineType::Bridge: return SpawnerType::Bridge;
    case LineType::RoundAbout: return SpawnerType::Roundabout;
    case LineType::Highway: return SpawnerType::Highway;
    case LineType::UpRoundAbout: return SpawnerType::UpRoundabout;
    case LineType::MovableBridge: return SpawnerType::MovableBridge;
  }
  return SpawnerType::Null;
}

void StageCreater::Reflect(engine::FieldVisitor& v) {
  v.Field("roadWidth", roadWidth);
  v.Field("roadLegnth", roadLegnth);
  // Counted in floors: this is the k of ThroughFloor, so a larger value keeps more road behind the
  // player.
  v.Field("afterRemoveFloorCount", afterRemoveFloorCount);
  v.Field("afterGoalFloorCount", afterGoalFloorCount);
}

CROSSWAY_REGISTER_COMPONENT(StageCreater);
