#pragma once
// Lays the piece beside each plain floor: grass strips in two alternating shades and depths
// (optionally lined with trees and a traffic signal), rivers, side roads, railways, highways.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "game/core/SingletonMono.h"
#include "game/stage/SpawnerType.h"
#include "game/stage/sides/SideType.h"

class BaseFloor;
class BaseSide;

namespace Korvane {
class MapObject;
}

class GroundManager : public Korvane::SingletonMono<GroundManager> {
 public:
  static constexpr float SINK_STRIPED = -1.95f;
  static constexpr float SINK_PLAIN = -1.9f;

  /// The piece laid at startPos for the floor; none for an unknown side kind or an empty pool.
  BaseSide* PutGround(BaseFloor* baseFloor, const engine::Vector3& startPos, SideType sideType, bool putTrafficSignal);
  /// As PutGround, for any map object standing for a floor of that depth.
  BaseSide* PutGround(Korvane::MapObject* floor, float roadWidth, const engine::Vector3& startPos, SideType sideType,
                      bool putTrafficSignal);

  /// An object of that kind moved to spawnPos; a tree shows one of its first three models.
  Korvane::MapObject* PutMapObj(Korvane::SpawnerType type, const engine::Vector3& spawnPos, float halfWidth);
  /// The strip's shade, by the alternation.
  void UpdateColor(engine::Transform* groundTrans);

  /// Lines both sides of the player's road with trees, walking outward from centerPos.
  void Put(float roadWidth, const engine::Vector3& centerPos, int count, bool putTrafficSignal,
           const std::function<int()>& randomAct);

  bool StripedPattern() const { return stripedPattern; }
  /// While on, strips laid in the same frame line their trees one strip a frame. Floors
  /// laid in play come one at a time, except the road after a late goal, thirty at once, whose
  /// trees would otherwise all go up in one frame. A level built at once keeps it off.
  void SetSceneryPaced(bool paced) { sceneryPaced = paced; }
  /// The z depth of a grass strip laid for a floor facing floorForward, as a share of the floor's:
  /// the chain's advance along z per floor.
  static float StripDepthScale(const engine::Vector3& floorForward);
  /// The pool kind a side kind draws from; Null above the last kind.
  static Korvane::SpawnerType PoolOf(SideType sideType);

  /// Lines the strips laid unpaced this frame, before the frame is drawn.
  void LateUpdate() override;

 private:
  static constexpr int PACED_STRIPS_PER_FRAME = 1;

  engine::Routine PutScenery(float roadWidth, engine::Vector3 centerPos, bool putTrafficSignal, int laterFrames);
  void LineStrip(float roadWidth, const engine::Vector3& centerPos, bool putTrafficSignal);

  /// A strip waiting for its trees until every floor of the frame is laid.
  struct Unlined {
    float roadWidth;
    engine::Vector3 centerPos;
    bool putTrafficSignal;
  };
  std::vector<Unlined> unlined;

  bool stripedPattern = false;
  bool sceneryPaced = false;
  int pacedFrame = -1;  // the frame pacedStrips counts in
  int pacedStrips = 0;
};
