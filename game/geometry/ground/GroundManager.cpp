#include "game/geometry/ground/GroundManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/geometry/ground/FloorBelowProbe.h"
#include "game/geometry/ground/Ground.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/scenery/Tree.h"
#include "game/stage/sides/BaseSide.h"

using engine::Vector3;
using Korvane::SpawnerType;

namespace {
// Further than any gap or tree model is wide; a spot beyond it is still looked at, only slower.
constexpr float kLongestStep = 4.0f;
// Draws of 6 and 7 leave a gap like any other above 5, with a stone or a tuft of grass standing in it.
constexpr int kFirstPieceAct = 6;
// The tree models come first in a tree's list, the stones and grass after them.
constexpr int kFirstPieceModel = 6;
constexpr int kPieceModels = 5;

// A stone, grass or bushy stone in the middle of a gap: it fits in one, so it moves no tree.
void PutPiece(Korvane::SpawnerManager* registry, const FloorBelowProbe& probe, const Vector3& at, int pick) {
  if (probe.HasFloorBelow(at)) return;
  Tree* piece = registry->Spawn<Tree>(SpawnerType::Tree);
  if (!piece) return;
  piece->ShowTree(kFirstPieceModel + pick % kPieceModels);
  piece->MoveWorldPos(at);
}
}  // namespace

float GroundManager::StripDepthScale(const Vector3& floorForward) {
  const float level = std::sqrt(floorForward.x * floorForward.x + floorForward.z * floorForward.z);
  if (level < 1e-4f) return 1.0f;
  return std::max(std::abs(floorForward.z) / level, 0.1f);
}

Korvane::SpawnerType GroundManager::PoolOf(SideType sideType) {
  switch (sideType) {
    case SideType::Ground:
    case SideType::MapObjGround: return SpawnerType::Ground;
    case SideType::River: return SpawnerType::Waterway;
    case SideType::Road: return SpawnerType::SideRoad;
    case SideType::Train: return SpawnerType::RailRoad;
    case SideType::Highway: return SpawnerType::HighwayRoad;
    case SideType::HighRoundabout: return SpawnerType::HighRoundabout;
  }
  return SpawnerType::Null;
}

BaseSide* GroundManager::PutGround(Korvane::MapObject* floor, float roadWidth, const Vector3& startPos,
                                   SideType sideType, bool putTrafficSignal) {
  SpawnerType pool = PoolOf(sideType);
  if (pool == SpawnerType::Null || !floor) return nullptr;
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(pool);
  if (!t) return nullptr;
  auto* side = t->GetComponent<BaseSide>();
  const float pitch = floor->MyWorldRotation().x;
  t->setPosition(startPos);
  switch (sideType) {
    case SideType::Ground:
    case SideType::MapObjGround: {
      const Vector3 floorUp = floor->MyTrans()->up();
      if (std::abs(floorUp.x) < 1e-4f) {
        t->setLocalEulerAngles({pitch, 0, 0});
      } else {
        // A turned and sloped floor tilts sideways too: the strip keeps running along world x
        // but lies in the floor's plane, or it would rise through one side of the road.
        const Vector3 along =
            engine::V3::Normalize(engine::V3::right - floorUp * engine::V3::Dot(floorUp, engine::V3::right));
        t->setRotation(engine::Quat::LookRotation(engine::V3::Cross(along, floorUp), floorUp));
      }
      // On a turned floor the chain advances less than a floor's depth along z: the strip is
      // as deep as that advance, so that consecutive strips tile instead of overlapping.
      t->setLocalScale({1.0f, 1.0f, StripDepthScale(floor->Forward())});
      t->setPosition(t->position() + t->up() * (stripedPattern ? SINK_STRIPED : SINK_PLAIN));
      UpdateColor(t);
      stripedPattern = !stripedPattern;
      if (sideType == SideType::MapObjGround) {
        if (sceneryPaced) {
          if (pacedFrame != engine::Time::frameCount()) {
            pacedFrame = engine::Time::frameCount();
            pacedStrips = 0;
          }
          const int laterFrames = pacedStrips++ / PACED_STRIPS_PER_FRAME;
          StartCoroutine(PutScenery(roadWidth, startPos, putTrafficSignal, laterFrames));
        } else {
          // A level built at once is lined before its first frame is drawn, so a reload never
          // shows bare ground for a frame.
          unlined.push_back({roadWidth, startPos, putTrafficSignal});
        }
      }
      break;
    }
    // A street and a highway lie in the floor's own plane and cross it square: on a turned or
    // sloped floor they turn and tilt with it, so that they neither cut into the player's road
    // nor run into the neighbouring floors' streets.
    case SideType::Road:
    case SideType::Highway: t->setRotation(floor->MyTrans()->rotation()); break;
    case SideType::Train: t->setLocalEulerAngles({pitch, 0, 0}); break;
    default: break;
  }
  return side;
}

engine::Routine GroundManager::PutScenery(float roadWidth, Vector3 centerPos, bool putTrafficSignal, int laterFrames) {
  for (int i = 0; i <= laterFrames; ++i) co_await engine::NextFrame{};
  LineStrip(roadWidth, centerPos, putTrafficSignal);
}

void GroundManager::LateUpdate() {
  if (unlined.empty()) return;
  // Lining may lay nothing further, but a swap keeps the walk safe if it ever does.
  std::vector<Unlined> now;
  now.swap(unlined);
  for (const Unlined& u : now) LineStrip(u.roadWidth, u.centerPos, u.putTrafficSignal);
  now.clear();
  if (unlined.empty()) unlined.swap(now);  // keep the capacity for the next build
}

void GroundManager::LineStrip(float roadWidth, const Vector3& centerPos, bool putTrafficSignal) {
  float r = engine::Random::value();
  if (r < 0.1f)
    Put(roadWidth, centerPos, 13, putTrafficSignal, [] { return engine::Random::Range(0, 3); });
  else if (r < 0.35f)
    Put(roadWidth, centerPos, 13, putTrafficSignal, [] { return engine::Random::Range(-3, 3); });
  else if (r < 0.6f)
    Put(roadWidth, centerPos, 10, putTrafficSignal, [] { return engine::Random::Range(3, 9); });
  else
    Put(roadWidth, centerPos, 10, putTrafficSignal, [] { return engine::Random::Range(-2, 8); });
}

void GroundManager::Put(float roadWidth, const Vector3& centerPos, int count, bool putTrafficSignal,
                        const std::function<int()>& randomAct) {
  auto* registry = Korvane::SpawnerManager::Instance();
  const float w = roadWidth * 1.1f;
  const float inner = w / 2.0f + 0.3f;
  const Vector3 base = centerPos - engine::V3::up * 0.21f;

  // Walks one side: step is +1 (right) or -1 (left). No step goes further than a gap or a tree.
  auto walk = [&](float x, float step, float gap) {
    const FloorBelowProbe probe({x, base.y, base.z}, count * kLongestStep);
    // A blocked spot stays blocked while the walk stands on it: trees are not floors.
    std::optional<float> blockedAt;
    for (int i = 0; i < count; ++i) {
      int n = randomAct();
      if (n < 0 || n > 5) {
        if (n >= kFirstPieceAct && n < kFirstPieceAct + 2)
          PutPiece(registry, probe, {x + gap * step / 2, base.y, base.z}, i + n);
        x += gap * step;
        continue;
      }
      if (blockedAt == x) continue;
      if (probe.HasFloorBelow({x, base.y, base.z})) {
        blockedAt = x;
        continue;
      }
      Tree* tree = registry->Spawn<Tree>(SpawnerType::Tree);
      if (!tree) return;
      tree->ShowTree(n);
      float half = tree->CurrentSize().x / 2.0f;
      x += half * step;
      tree->MoveWorldPos({x, base.y, base.z});
      x += half * step;
    }
  };

  float rightStart = base.x + inner;
  if (putTrafficSignal) {
    if (engine::Transform* signal = registry->Spawn(SpawnerType::TrafficSignal))
      signal->setPosition(base + engine::V3::right * (w - 0.6f));
    rightStart = base.x + w - 0.6f;
  }
  walk(rightStart, 1.0f, 1.0f);
  walk(base.x - inner, -1.0f, 1.25f);
}

Korvane::MapObject* GroundManager::PutMapObj(SpawnerType type, const Vector3& spawnPos, float /*halfWidth*/) {
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(type);
  if (!t) return nullptr;
  auto* obj = t->GetComponent<Korvane::MapObject>();
  if (obj)
    obj->MoveWorldPos(spawnPos);
  else
    t->setPosition(spawnPos);
  if (auto* tree = t->GetComponent<Tree>()) tree->ShowTree(engine::Random::Range(0, 3));
  return obj;
}

void GroundManager::UpdateColor(engine::Transform* groundTrans) {
  auto* ground = groundTrans ? groundTrans->GetComponent<Ground>() : nullptr;
  auto* r = ground ? dynamic_cast<engine::MeshRenderer*>(ground->TargetRenderer()) : nullptr;
  if (!r) return;
  auto* env = EnvironmentManager::Instance();
  r->setSharedMaterial(stripedPattern ? env->GroundColorMat() : env->GroundColorMat2());
}

CROSSWAY_REGISTER_COMPONENT(GroundManager);
