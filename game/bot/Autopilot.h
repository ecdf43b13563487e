#pragma once
// Plays the game the way a person would: it reads the screen (the road ahead, the vehicles in
// sight and how they move, the buttons shown) and works the finger through the same input as the
// mouse. It starts a run from the title, holds and lifts the finger to slip through the traffic,
// watches a rewarded video to continue once per level, restarts otherwise, and moves on after
// the goal, taking the free draw of the mystery award on the way.

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "game/bot/BridgeWatch.h"
#include "game/bot/CrossingWatch.h"
#include "game/bot/DrivePlanner.h"
#include "game/bot/Sight.h"

namespace engine {
class Collider;
}
class BaseFloor;

namespace bot {

class Autopilot : public engine::WorldSystem {
 public:
  explicit Autopilot(engine::World& world);

  void FrameEnd() override;
  void SceneUnloading() override;

  /// What the autopilot last decided about the finger while driving.
  const Verdict& lastVerdict() const { return verdict_; }
  int taps() const { return taps_; }

 private:
  bool HandleAdvert();
  bool HandleAward();
  /// The prop window and its hint: switches one prop on when there is stock, then closes.
  bool HandleProps();
  bool HandleWindows();
  bool HandleTitle();
  void Drive();
  void See(std::vector<SeenVehicle>& out, const engine::Vector3& carPos, const engine::Vector3& heading);
  void Tap(engine::Vector2 screen);
  void SetFinger(bool down, engine::Vector2 screen);
  engine::Vector2 DrivePoint() const;

  struct Track {
    engine::Vector3 center{0.0f};
    engine::Vector3 halfExtents{0.0f};
    engine::Vector3 velocity{0.0f};
    float turnRate = 0.0f;  // radians a second, from how its direction of motion changed
    // Where it was a few frames ago: physics steps and frames do not line up, so motion is judged
    // over a stretch of time rather than from one frame to the next.
    engine::Vector3 anchor{0.0f};
    float anchorTime = 0.0f;
    float seenTime = 0.0f;
    int seenFrame = 0;
    bool measured = false;  // its velocity comes from watching, not from its first look
  };
  Track& TrackOf(const engine::Collider* collider);
  /// Looks at the crossing alarm of a train floor or lane in sight.
  void LookAtCrossing(BaseFloor* floor);

  // A flat list: a few dozen vehicles at most, and its room is kept from frame to frame.
  std::vector<std::pair<const engine::Collider*, Track>> tracks_;
  std::vector<SeenVehicle> seen_;
  std::vector<engine::Collider*> nearby_;  // the look-around query's answer, room kept
  CarMotion car_;
  Verdict verdict_;
  bool fingerDown_ = false;
  int releaseAtFrame_ = -1;  // a tap lifts the finger in this frame
  engine::Vector2 tapPoint_{0.0f};
  int nextActionFrame_ = 0;  // UI taps wait for windows to settle
  int advertSeenFrame_ = -1;
  int liftedUntilFrame_ = 0;  // a lift is kept for a few frames, so the car really slows
  int taps_ = 0;
  bool propTaken_ = false;     // one prop a level is enough
  bool revived_ = false;       // a video was watched to go on with this run
  std::vector<int> beatenAt_;  // levels it has lost a run at
  RoadMemory road_;
  SpeedWatch speedWatch_;
  BridgeWatch bridges_;
  CrossingWatch crossingWatch_;
};

}  // namespace bot
