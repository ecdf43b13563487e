#include "game/stage/StageCreater.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

using Korvane::SpawnerType;

void StageCreater::CreateStage(std::shared_ptr<LevelTable> targetTable) {
  if (targetTable == currentTable) return;
  currentTable = std::move(targetTable);
  currentIndex = 0;
  if (!currentTable) return;
  currentIndex = std::min(currentTable->MaxFloorCount(), MAX_FLOOR_COUNT);
  engine::Log::Info("LevelName: " + currentTable->name);
}

void StageCreater::CreateNextFloor() {
  if (IsCreatedAllFloor()) return;
  ++currentIndex;
}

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
  v.Field("afterRemoveFloorCount", afterRemoveFloorCount);
  v.Field("afterGoalFloorCount", afterGoalFloorCount);
}

CROSSWAY_REGISTER_COMPONENT(StageCreater);
