/*
 * Holds what both traffic circles need: angles worked out from the authored ones, the ring mesh
 * and a pooled spawner. KeepAuthoredAngles comes once, then TakeFloorParams and StartGenerator for
 * each placement. StopGenerator must come before the next StartGenerator, which overwrites the
 * reference held here to a running spawner.
 */
#include "game/stage/roundabout/RoundaboutCircle.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/geometry/MeshMaker.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/roundabout/CircleModel.h"
#include "game/traffic/ObstacleSpawner.h"

namespace {

// Passed on as a function, so that each call draws a new gap from 1 to 3.
float GeneratorInterval() { return engine::Random::Range(1.0f, 3.0f); }

}  // namespace

// Walks the tree depth first; a part without a renderer is passed through and its children are
// still painted.
void RoundaboutCircle::Paint(engine::Transform* root, const std::shared_ptr<engine::Material>& mat) {
  if (!root || !mat) return;
  if (auto* r = root->GetComponent<engine::MeshRenderer>()) r->setSharedMaterial(mat);
  for (int i = 0; i < root->childCount(); ++i) Paint(root->GetChild(i), mat);
}

uint32_t RoundaboutCircle::ObstacleMask() {
  // Worked out on the first call and kept, so the layer names must be known by then.
  static const uint32_t mask = engine::LayerMask::GetMask({"Obstacle", "CrashedObstacle"});
  return mask;
}

void RoundaboutCircle::KeepAuthoredAngles() {
  baseStartAngle = startAngle;
  baseEndAngle = endAngle;
}

void RoundaboutCircle::TakeFloorParams(const LevelTable::Floor& floorInfo) {
  // With an authored 90 and a record's 30 this is 120 in every placement, not 150 in the second.
  startAngle = baseStartAngle + floorInfo.freeParam1;
  endAngle = baseEndAngle + floorInfo.freeParam2;
  speedRate = floorInfo.freeParam3;
}

void RoundaboutCircle::BuildRing(EnvironmentManager* env) {
  if (Korvane::MeshMaker* ring = ringMaker.get()) {
    CircleModel::BuildRing(*ring, radius - kRingHalfWidth, radius + kRingHalfWidth);
    if (env) Paint(ring->transform(), env->PlayerRoadMat());
  }
}

void RoundaboutCircle::StartGenerator(BaseFloor* owner) {
  obstacleSpawner = Korvane::SpawnerManager::Instance()->Spawn<ObstacleSpawner>(Korvane::SpawnerType::ObstacleSpawner);
  if (ObstacleSpawner* g = obstacleSpawner.get()) {
    if (engine::Transform* at = obstaclePosTrans.get()) {
      g->transform()->setPosition(at->position());
      g->transform()->setRotation(at->rotation());
    }
    g->Activate(owner, speedRate, &GeneratorInterval, false);
  }
}

void RoundaboutCircle::CrashGenerator() {
  if (ObstacleSpawner* g = obstacleSpawner.get()) g->OnCrash();
}

void RoundaboutCircle::StopGenerator() {
  if (ObstacleSpawner* g = obstacleSpawner.get()) g->Deactivate();
  // Once cleared, a second stop or a late crash finds nothing to act on.
  obstacleSpawner = nullptr;
}

ObstacleSpawner* RoundaboutCircle::Generator() const { return obstacleSpawner.get(); }

void RoundaboutCircle::ReflectCircle(engine::FieldVisitor& v) {
  v.Field("radius", radius);
  v.Field("sideRoadLength", sideRoadLength);
  v.Field("startAngle", startAngle);
  v.Field("endAngle", endAngle);
  v.Field("startObstacleTurnaroundPoint", startObstacleTurnaroundPoint);
  v.Field("endObstacleTurnaroundPoint", endObstacleTurnaroundPoint);
  v.Field("obstaclePosTrans", obstaclePosTrans);
  v.Field("roundPart", roundPart);
  v.Field("ringMaker", ringMaker);
}
