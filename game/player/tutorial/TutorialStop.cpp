/*
 * Sets up a street with heavy cross traffic when it is placed and thins that traffic out on
 * release. Place tunes the side road once the base class has laid it; OnRelease removes the
 * obstacles out of view and lengthens the spawn interval.
 */
#include "game/player/tutorial/TutorialStop.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectSearcher.h"
#include "game/stage/MapModel.h"
#include "game/stage/sides/SideRoad.h"

CROSSWAY_REGISTER_COMPONENT(TutorialStop);

void TutorialStop::Place(const LevelTable::Floor& floorInfo) {
  // Before the street is laid: its lanes and their traffic take the shortened length. Init sets
  // the length afresh before every placing, so a pooled street never shrinks twice.
  roadLength *= kStreetLengthRate;
  Road::Place(floorInfo);
  // A side that is empty or of another type is left with its own speed and interval.
  if (auto* side = dynamic_cast<SideRoad*>(mySide.get())) {
    side->UpdateSpeedRate(kDenseSpeedRate);
    side->UpdateSpawnInterval([] { return engine::Random::Range(0.5f, 0.8f); });
  }
}

void TutorialStop::OnRelease() {
  IsReleased = true;
  const engine::Camera* cam = engine::Camera::main();
  const engine::Vector3 half(roadLength * 1.2f, 5.0f, roadWidth);
  for (engine::Collider* c :
       Korvane::ObjectSearcher::OverlapBox(MyWorldPos(), half, engine::LayerMask::GetMask({"Obstacle"}))) {
    Korvane::MapObject* obj = nullptr;
    // The model's link to its map object comes first; the search up the parents serves colliders
    // without such a link.
    if (auto* model = c->GetComponent<Korvane::MapModel>(); model && model->MapObj()) obj = model->MapObj();
    if (!obj) obj = c->GetComponentInParent<Korvane::MapObject>();
    // Without a main camera no vehicle is removed, yet the interval below still changes.
    if (!obj || !cam) continue;
    const float x = cam->WorldToViewportPoint(obj->MyWorldPos()).x;
    // The view spans 0 to 1, and the margin of 0.1 spares vehicles partly in sight: one at 1.05
    // stays, one at 1.2 goes.
    if (x < -0.1f || x > 1.1f) obj->Deactivate();
  }
  if (auto* side = dynamic_cast<SideRoad*>(mySide.get()))
    side->UpdateSpawnInterval([] { return engine::Random::Range(3.5f, 5.0f); });
}
