#pragma once
// How the autopilot reads a level crossing: a train follows each lighting of the crossing's lamps,
// so from the moment they light it reckons with a train coming in from either end of the rails at
// a train's pace, until that train would be past. Trains in sight are reckoned with as well, as
// any traffic is.

#include <vector>

#include "engine/core/Math.h"
#include "game/bot/DrivePlanner.h"

class CrossingAlarm;

namespace bot {

class CrossingWatch {
 public:
  /// What a watcher learns of trains: how fast they run, how long after the lamps light one sets
  /// off and how long it is.
  static constexpr float kTrainSpeed = 20.0f;
  static constexpr float kWarning = 0.7f;
  static constexpr float kTrainHalfLength = 17.0f;

  void Clear() { crossings_.clear(); }
  /// A look at a crossing in sight: the rails run through `railCenter` along `along`, and trains
  /// come in `reach` from it.
  void Look(const CrossingAlarm* alarm, const engine::Vector3& railCenter, const engine::Vector3& along, float reach,
            float now);
  /// A long, fast vehicle seen running along a crossing's rails shows the end its trains come
  /// from (a railway or lane sends all of them from one end).
  void SeeTrain(const engine::Vector3& center, const engine::Vector3& halfExtents, const engine::Vector3& velocity);
  /// The trains expected at the crossings seen, as vehicles (each cut into short pieces, so that
  /// a train on a slanted track covers no more than the track).
  void AddExpected(std::vector<SeenVehicle>& out, float now) const;

 private:
  struct Crossing {
    const CrossingAlarm* alarm = nullptr;
    engine::Vector3 center{0.0f};
    engine::Vector3 along{1.0f, 0.0f, 0.0f};
    float reach = 40.0f;
    bool lit = false;
    // +1: trains come in from the far end along `along`, -1: from the near end, 0: not seen yet.
    float side = 0.0f;
    // When the lamps last lit, and the time before (a train from then may still be passing).
    float starts[2] = {-1e9f, -1e9f};
  };
  std::vector<Crossing> crossings_;
};

}  // namespace bot
