/*
 * Stands up to one house on each side of a floor, beside the road. Place starts a coroutine that
 * waits two frames and then tries the right side before the left; each house that fits is recorded
 * with the position it was given. HasHouse, Houses and OnDeactivate all read that record through
 * StillHere, because the houses come from a shared spawner and one may have moved on since.
 */
#include "game/stage/BuildingFloor.h"

#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/scenery/ModelBuilder.h"
#include "game/stage/scenery/Tree.h"

using engine::Vector3;
using Korvane::MapObject;

namespace {

uint32_t RoadMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Floor", "PlayerRoad"});
  return mask;
}

uint32_t SceneryMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Scenery"});
  return mask;
}

}  // namespace

void BuildingFloor::Place(const LevelTable::Floor& floorInfo) {
  AirSpace::Place(floorInfo);
  placed.clear();
  // A run still waiting from an earlier Place would otherwise add its houses to the new record.
  StopCoroutine(housesCor);
  housesCor = StartCoroutine(PutHouses());
}

engine::Routine BuildingFloor::PutHouses() {
  // After the strip's trees and the floors on either side are laid.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  for (bool right : {true, false}) {
    // The signal stands on the right.
    if (right && putTrafficSignal) continue;
    // Houses are wider than a floor is deep: along a row of building floors they alternate.
    if (auto* prev = dynamic_cast<BuildingFloor*>(PrevFloor); prev && prev->HasHouse(right)) continue;
    PutHouse(right);
  }
}

bool BuildingFloor::PutHouse(bool right) {
  auto* house = Korvane::SpawnerManager::Instance()->Spawn<MapObject>(Korvane::SpawnerType::House);
  if (!house) return false;
  house->MyTrans()->setRotation(engine::Quat::Euler(0, 0, 0));
  engine::Transform* model = house->MyTrans()->Find("Model");
  const engine::Bounds b = model ? scenery::BoundsBelow(model->gameObject(), house->MyTrans()) : engine::Bounds{};
  const Vector3 centre = EndPos();
  const float side = right ? 1.0f : -1.0f;
  // Standing on the grass: on a slope one end sinks into it rather than the other floating.
  const float sink = b.extents.z * std::abs(std::tan(static_cast<float>(slopeAngle) * 0.0174533f));
  // Subtracting the bounds' centre and bottom turns the wanted place of the box into a place for
  // the pivot. With a road 6 wide and a half-width of 2, the box centre lies 5.6 to the side, so
  // the near wall is 0.6 from the road's edge.
  const Vector3 at{centre.x + side * (RoadWidth() / 2 + HOUSE_MARGIN + b.extents.x) - b.center.x,
                   centre.y - 0.05f - sink - b.min().y, centre.z - b.center.z};
  const Vector3 footprint = at + b.center;
  const Vector3 half{b.extents.x + 0.2f, b.extents.y, b.extents.z + 0.2f};
  if (!engine::Physics::OverlapBox(footprint, half, engine::Quat::Euler(0, 0, 0), RoadMask(),
                                   engine::QueryTriggerInteraction::Ignore)
           .empty()) {
    // The house was spawned only to measure it, and is not in the record yet, so it has to be
    // given back here.
    house->Deactivate();
    return false;
  }
  house->MoveWorldPos(at);
  // Trigger colliders count here, unlike in the road test. A tree hit through several colliders is
  // skipped once it is inactive.
  for (engine::Collider* c : engine::Physics::OverlapBox(footprint, half, engine::Quat::Euler(0, 0, 0), SceneryMask(),
                                                         engine::QueryTriggerInteraction::Collide))
    if (auto* tree = c->GetComponentInParent<Tree>(); tree && tree->gameObject()->activeSelf()) tree->Deactivate();
  placed.push_back({house, at, right});
  return true;
}

bool BuildingFloor::StillHere(const Placed& p) {
  MapObject* h = p.house.get();
  return h && h->gameObject()->activeSelf() && engine::V3::Distance(h->MyWorldPos(), p.at) < 1e-3f;
}

bool BuildingFloor::HasHouse(bool right) const {
  for (const Placed& p : placed)
    if (p.right == right && StillHere(p)) return true;
  return false;
}

std::vector<MapObject*> BuildingFloor::Houses() const {
  std::vector<MapObject*> out;
  for (const Placed& p : placed)
    if (StillHere(p)) out.push_back(p.house.get());
  return out;
}

void BuildingFloor::OnDeactivate() {
  // Stopped first, so that a waiting run cannot put up houses for a floor that is gone.
  StopCoroutine(housesCor);
  housesCor = {};
  for (const Placed& p : placed)
    if (StillHere(p)) p.house->Deactivate();
  placed.clear();
  AirSpace::OnDeactivate();
}

CROSSWAY_REGISTER_COMPONENT(BuildingFloor);
