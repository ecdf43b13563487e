#include "game/bot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/bot/RoadShape.h"
#include "game/bot/ScreenReader.h"
#include "game/bot/Sight.h"
#include "game/core/ObjectSearcher.h"
#include "game/core/flow/GameManager.h"
#include "game/core/flow/Transfer.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/services/AdPanel.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/LevelManager.h"
#include "game/stage/MapModel.h"
#include "game/stage/billiards/BilliardsRoad.h"
#include "game/stage/billiards/BilliardsTrainRoad.h"
#include "game/stage/roundabout/Roundabout.h"
#include "game/stage/roundabout/UpRoundabout.h"
#include "game/stage/sides/RailRoad.h"
#include "game/stage/sides/TrainRoad.h"
#include "game/traffic/CrossingAlarm.h"
#include "game/traffic/Obstacle.h"
#include "game/ui/guide/UIGuideWindow.h"
#include "game/ui/prop/UIPropWindow.h"
#include "game/ui/shop/UIMysteryAwardWindow.h"
#include "game/ui/shop/UIOpenBoxWindow.h"

namespace bot {

namespace {

constexpr int kSettleFrames = 30;  // half a second between presses on windows
constexpr int kMinLiftFrames = 4;
constexpr int kLookEvery = 5;
constexpr float kLookAhead = 45.0f;  // path length handed to the planner
constexpr float kTeleport = 3.0f;    // this far from where it was expected: a vehicle reused by its pool
constexpr float kFirstGuessSpeed = 8.0f;
// Seconds of watching that make a speed: five physics steps, a little short of them so that
// rounding never stretches six frames to seven.
constexpr float kMotionWindow = 0.096f;
constexpr float kMemorySeconds = 1.5f;  // how long a vehicle out of sight is still reckoned with
constexpr float kMinTurnSpeed = 1.0f;   // slower than this, a change of direction is noise
constexpr float kMaxTurnRate = 2.0f;    // radians a second; the tightest turn traffic makes
constexpr float kOverhead = 1.6f;       // a vehicle whose underside is this far above the car cannot touch it
constexpr float kWallMargin = 1.5f;     // room left in front of a closed crossing
// Where a crossing alarm's lamps and bell sit above its foot, and how big they are.
constexpr float kLampHeight = 1.05f;
constexpr float kBellHeight = 1.56f;
constexpr float kLampSize = 0.3f;
// The car's habits, timed off its motion on screen: units a second at full speed, and seconds
// from a stand to full speed with the finger down and from full speed to a stand once it lifts.
constexpr float kTopSpeed = 12.0f;
constexpr float kSecondsToTop = 1.1f;
constexpr float kSecondsToStand = 0.6f;

uint32_t TrafficMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Obstacle", "CrashedObstacle"});
  return mask;
}

bool OnRaisedCircle(const engine::Collider* c) {
  auto* model = c->GetComponentInParent<Korvane::MapModel>();
  auto* vehicle = model ? dynamic_cast<Obstacle*>(model->MapObj()) : nullptr;
  return vehicle && dynamic_cast<UpRoundabout*>(vehicle->MyFloor());
}

}  // namespace

Autopilot::Autopilot(engine::World&) {}

void Autopilot::SceneUnloading() {
  tracks_.clear();
  road_.Clear();
  speedWatch_.Clear();
  bridges_.Clear();
  crossingWatch_.Clear();
  propTaken_ = false;
  nextActionFrame_ = engine::Time::frameCount() + kSettleFrames;
}

void Autopilot::FrameEnd() {
  const int frame = engine::Time::frameCount();
  if (releaseAtFrame_ >= 0 && frame >= releaseAtFrame_) {
    SetFinger(false, tapPoint_);
    releaseAtFrame_ = -1;
    return;
  }
  if (releaseAtFrame_ >= 0) return;
  if (HandleProps()) return;
  GameManager* game = GameManager::Peek();
  PlayerProvider* player = game ? game->Player() : nullptr;
  if (game && game->IsPlayingGame() && player && player->MyState() == Korvane::ActorState::State::Operational) {
    Drive();
    return;
  }
  if (fingerDown_) SetFinger(false, DrivePoint());
  // Off the road the screen changes slowly; a look every few frames is enough and keeps the
  // autopilot cheap beside the game.
  if (frame % kLookEvery != 0) return;
  if (HandleAdvert() || HandleAward() || HandleWindows()) return;
  HandleTitle();
}

bool Autopilot::HandleAdvert() {
  AdPanel* panel = nullptr;
  for (AdPanel* p : ScreenReader::OnCanvases<AdPanel>()) panel = p;
  if (!panel) {
    advertSeenFrame_ = -1;
    return false;
  }
  const int frame = engine::Time::frameCount();
  if (advertSeenFrame_ < 0) advertSeenFrame_ = frame;
  if (fingerDown_) SetFinger(false, DrivePoint());
  // A video pays only when watched to the end: wait while its countdown runs.
  if (panel->countdown && panel->countdown->activeInHierarchy()) return true;
  if (frame < advertSeenFrame_ + kSettleFrames || frame < nextActionFrame_) return true;
  if (auto close = ScreenReader::Reachable(panel->closeBtn ? panel->closeBtn->gameObject() : nullptr))
    Tap(close->screen);
  return true;
}

bool Autopilot::HandleAward() {
  // A prize on show is looked at and tapped away; the mystery board's free draw is taken and the
  // board left once the light has stopped, as a player without patience for videos would.
  std::vector<UIOpenBoxWindow*> prizes = ScreenReader::OnCanvases<UIOpenBoxWindow>();
  std::vector<UIMysteryAwardWindow*> boards = ScreenReader::OnCanvases<UIMysteryAwardWindow>();
  if (prizes.empty() && boards.empty()) return false;
  if (fingerDown_) SetFinger(false, DrivePoint());
  if (engine::Time::frameCount() < nextActionFrame_) return true;
  auto press = [this](const engine::Ref<engine::ui::Button>& button) {
    if (auto at = ScreenReader::Reachable(button ? button->gameObject() : nullptr)) {
      Tap(at->screen);
      return true;
    }
    return false;
  };
  if (!prizes.empty()) {
    press(prizes.back()->backgroundBtn);
    return true;
  }
  UIMysteryAwardWindow* board = boards.back();
  if (board->isPlaying()) return true;
  if (!press(board->freeDrawBtn) && !press(board->skipBtn)) press(board->closeBtn);
  return true;
}

bool Autopilot::HandleProps() {
  UIPropWindow* window = ScreenReader::ShownWindow<UIPropWindow>();
  UIGuideWindow* guide = ScreenReader::ShownWindow<UIGuideWindow>();
  if (!window && !guide) return false;
  if (fingerDown_) SetFinger(false, DrivePoint());
  const int frame = engine::Time::frameCount();
  if (frame < nextActionFrame_) return true;
  // A hint points at what to press: follow it.
  if (guide) {
    if (auto area = ScreenReader::Reachable(guide->fingerArea ? guide->fingerArea->gameObject() : nullptr)) {
      Tap(area->screen);
      if (window) propTaken_ = true;
    }
    return true;
  }
  // Props are kept for a level that has already beaten the autopilot once.
  const int level = LevelManager::Instance()->CurrentLevel();
  if (!propTaken_ && std::find(beatenAt_.begin(), beatenAt_.end(), level) != beatenAt_.end()) {
    propTaken_ = true;
    // Invincibility first: a crash that does not end the run is worth the most to a careful driver.
    for (int row = static_cast<int>(window->useToggleList.size()) - 1; row >= 0; --row) {
      engine::ui::Toggle* use = window->useToggleList[row].get();
      if (!use || window->IsMaskShown(row) || window->IsOn(row)) continue;
      if (auto at = ScreenReader::Reachable(use->gameObject())) {
        Tap(at->screen);
        return true;
      }
    }
  }
  // Like a player who has seen it once, it asks the window not to open by itself again.
  if (engine::ui::Toggle* autoShow = window->autoShowToggle.get(); autoShow && !autoShow->isOn())
    if (auto at = ScreenReader::Reachable(autoShow->gameObject())) {
      Tap(at->screen);
      return true;
    }
  if (auto close = ScreenReader::Reachable(window->closeBtn ? window->closeBtn->gameObject() : nullptr))
    Tap(close->screen);
  return true;
}

bool Autopilot::HandleWindows() {
  const int frame = engine::Time::frameCount();
  std::optional<Tappable> revive = ScreenReader::FindButton("revive");
  std::optional<Tappable> restart = ScreenReader::FindButton("restart");
  std::optional<Tappable> next = ScreenReader::FindButton("next");
  if (!revive && !restart && !next) return false;
  if (fingerDown_) SetFinger(false, DrivePoint());
  if (frame < nextActionFrame_) return true;
  // One continue per run, as a player with patience for one video would; a level that has
  // beaten it is remembered, for the props.
  if (revive || restart) {
    const int level = LevelManager::Instance()->CurrentLevel();
    if (std::find(beatenAt_.begin(), beatenAt_.end(), level) == beatenAt_.end()) {
      if (beatenAt_.capacity() == 0) beatenAt_.reserve(256);
      beatenAt_.push_back(level);
    }
  }
  if (revive && !revived_) {
    Tap(revive->screen);
    revived_ = true;
  } else if (restart) {
    Tap(restart->screen);
    revived_ = false;
  } else if (next) {
    Tap(next->screen);
    revived_ = false;
  } else if (revive) {
    Tap(revive->screen);
  }
  return true;
}

bool Autopilot::HandleTitle() {
  if (engine::Time::frameCount() < nextActionFrame_) return false;
  for (Korvane::GameTransfer* area : ScreenReader::OnCanvases<Korvane::GameTransfer>()) {
    if (auto tap = ScreenReader::Reachable(area->gameObject())) {
      Tap(tap->screen);
      return true;
    }
  }
  return false;
}

void Autopilot::Drive() {
  PlayerProvider* player = GameManager::Peek()->Player();
  PlayerMover* mover = player->Mover();
  const engine::Vector3 pos = player->MyWorldPos();
  const engine::Vector3 heading = player->transform()->forward();

  // A fresh motion on the last frame's path storage, so driving does not allocate.
  car_ = CarMotion{std::move(car_.path)};
  CarMotion& car = car_;
  car.path.clear();
  car.path.push_back(pos);
  float length = 0.0f;
  // The road is known as far as it has been in the picture: past that, only up to where it leaves it.
  bool blind = false;
  auto add = [&](const engine::Vector3& p) {
    if (blind) return;
    engine::Vector3 to = p;
    if (!road_.Seen(p)) {
      to = car.path.back() + (p - car.path.back()) * RoadMemory::VisibleShare(car.path.back(), p);
      blind = true;
    }
    length += glm::length(to - car.path.back());
    car.path.push_back(to);
  };
  for (BaseFloor* f = mover ? mover->CurrentFloor() : nullptr; f && !blind && length < kLookAhead; f = f->NextFloor) {
    if (!f->gameObject()->activeInHierarchy()) break;
    LookAtCrossing(f);
    if (auto* circle = dynamic_cast<Roundabout*>(f)) {
      // Round the island the car follows the circle's points, not the floor's ends.
      const auto& points = circle->WayPoints();
      size_t from = 0;
      if (JoinedCircle(points, pos, heading)) {
        float best = 1e9f;
        for (size_t i = 0; i < points.size(); ++i)
          if (float d = glm::length(points[i] - pos); d < best) best = d, from = i + 1;
      }
      for (size_t i = from; i < points.size() && !blind && length < kLookAhead; ++i) add(points[i]);
      continue;
    }
    if (auto* lane = dynamic_cast<BilliardsRoad*>(f)) {
      // A lane is driven from its start point to its end point.
      BaseFloor* next = lane->NextFloor;
      struct Corner {
        TurnaroundPoint* point;
        engine::Vector3 entering, leaving;
      };
      const Corner corners[] = {{lane->StartPoint(), lane->ApproachForward(), lane->Forward()},
                                {lane->EndPoint(), lane->Forward(), next ? next->Forward() : lane->Forward()}};
      for (const Corner& c : corners)
        if (c.point && CornerAhead(c.point->transform()->position(), c.entering, c.leaving, pos, heading))
          add(c.point->transform()->position());
      // Its end lies a little short of the end point; the next floor carries on from there.
      continue;
    }
    // The car is handed to the next floor a little after it passes a floor's end.
    if (glm::dot(f->EndPos() - pos, heading) <= 0.1f) continue;
    add(f->EndPos());
  }
  if (car.path.size() == 1) car.path.push_back(pos + heading * kLookAhead);
  // Its speed is read from how far it was drawn to move; its top speed and how quickly it gets
  // there and stops are the car's habits, timed once off its motion on screen.
  speedWatch_.See(pos, engine::Time::time());
  // The measure lags: brought up to now with what the finger has been asking for, at the
  // slowest the car's habits allow.
  const float seen = std::min(speedWatch_.speed(), kTopSpeed);
  car.speed = fingerDown_ ? std::min(kTopSpeed, seen + 2.0f * (kTopSpeed - seen) / kSecondsToTop * SpeedWatch::LAG)
                          : std::max(0.0f, seen - 2.0f * seen / kSecondsToStand * SpeedWatch::LAG);
  car.maxSpeed = kTopSpeed;
  car.pushSeconds = kSecondsToTop;
  // Stops are planned a little longer than they take, for room to spare.
  car.stopSeconds = 1.2f * kSecondsToStand;

  // Time standing while the finger is down is the tutorial's stop point: it waits for the lift.
  if (fingerDown_ && engine::Time::timeScale() < 0.5f) {
    SetFinger(false, DrivePoint());
    liftedUntilFrame_ = engine::Time::frameCount() + kMinLiftFrames;
    return;
  }
  See(seen_, pos, heading);
  crossingWatch_.AddExpected(seen_, engine::Time::time());
  verdict_ = Decide(car, seen_);
  // A raised drawbridge is a wall: stop short of it, whatever the traffic says.
  BaseFloor* under = mover ? mover->CurrentFloor() : nullptr;
  const float wall = bridges_.Closed(under, pos, heading, car, engine::Time::time(), road_);
  if (wall >= 0.0f && wall <= car.StopDistance() + kWallMargin) verdict_.finger = Finger::Up;
  // Braking short of a gap's lip drops the car in; over it, the only way is on.
  if (BridgeWatch::AtGap(under, pos, heading, car, road_)) verdict_.finger = Finger::Down;
  const int frame = engine::Time::frameCount();
  bool down = verdict_.finger == Finger::Down;
  if (!down) liftedUntilFrame_ = frame + kMinLiftFrames;
  if (down && frame < liftedUntilFrame_) down = false;
  // The point is looked up only when the finger moves: it asks the UI for what covers the screen.
  if (down != fingerDown_) SetFinger(down, DrivePoint());
}

void Autopilot::See(std::vector<SeenVehicle>& out, const engine::Vector3& carPos, const engine::Vector3& heading) {
  out.clear();
  const int frame = engine::Time::frameCount();
  const float now = engine::Time::time();
  static const int wrecks = engine::LayerMask::NameToLayer("CrashedObstacle");
  const engine::Vector3 center = carPos + heading * (kLookAhead * 0.4f);
  const engine::Vector3 half(kLookAhead * 0.6f, 6.0f, kLookAhead * 0.6f);
  Korvane::ObjectSearcher::OverlapBox(center, half, TrafficMask(), nearby_);
  for (engine::Collider* c : nearby_) {
    if (c->isTrigger()) continue;
    const engine::Bounds b = c->bounds();
    // Traffic on a raised circle passes overhead (traffic up a hill ahead does not).
    if (b.min().y > carPos.y + kOverhead && OnRaisedCircle(c)) continue;
    if (!InSight(c, b)) continue;
    Track& t = TrackOf(c);
    const bool known =
        t.seenFrame > 0 && glm::length(b.center - PredictedCenter({t.center, t.halfExtents, t.velocity, t.turnRate},
                                                                  now - t.seenTime)) < kTeleport;
    if (!known) {
      // Just come into sight: a vehicle is taken to drive the way it points until its motion shows.
      engine::Vector3 facing = c->gameObject()->layer() == wrecks ? engine::Vector3(0.0f) : c->transform()->forward();
      facing.y = 0.0f;
      t.velocity = glm::length(facing) > 0.1f ? glm::normalize(facing) * kFirstGuessSpeed : engine::Vector3(0.0f);
      t.turnRate = 0.0f;
      t.measured = false;
      t.anchor = b.center;
      t.anchorTime = now;
    } else if (now - t.anchorTime >= kMotionWindow) {
      const engine::Vector3 before = t.velocity;
      const float span = now - t.anchorTime;
      t.velocity = (b.center - t.anchor) / span;
      t.anchor = b.center;
      t.anchorTime = now;
      // A vehicle round a circle keeps turning: its turn is read from how its motion swung.
      if (t.measured && glm::length(before) > kMinTurnSpeed && glm::length(t.velocity) > kMinTurnSpeed) {
        float swing = std::atan2(t.velocity.z, t.velocity.x) - std::atan2(before.z, before.x);
        if (swing > glm::pi<float>()) swing -= glm::two_pi<float>();
        if (swing < -glm::pi<float>()) swing += glm::two_pi<float>();
        t.turnRate = std::clamp(0.5f * t.turnRate + 0.5f * swing / span, -kMaxTurnRate, kMaxTurnRate);
      } else {
        t.turnRate = 0.0f;
      }
      t.measured = true;
    }
    t.center = b.center;
    t.halfExtents = b.extents;
    if (known) crossingWatch_.SeeTrain(t.center, t.halfExtents, t.velocity);
    t.seenTime = now;
    t.seenFrame = frame;
  }
  // What went out of sight is remembered for a moment, moving on as it was.
  std::erase_if(tracks_, [now](const auto& kv) { return now - kv.second.seenTime > kMemorySeconds; });
  for (const auto& [collider, t] : tracks_) {
    (void)collider;
    SeenVehicle v{t.center, t.halfExtents, t.velocity, t.turnRate};
    v.center = PredictedCenter(v, now - t.seenTime);
    out.push_back(v);
  }
}

void Autopilot::LookAtCrossing(BaseFloor* floor) {
  const CrossingAlarm* alarm = nullptr;
  engine::Vector3 center, along;
  float reach = 0.0f;
  if (auto* road = dynamic_cast<TrainRoad*>(floor)) {
    auto* rail = dynamic_cast<RailRoad*>(road->MySide());
    if (!rail) return;
    alarm = rail->Alarm();
    center = rail->MyWorldPos();
    along = rail->transform()->right();
    reach = floor->RoadLength();
  } else if (auto* lane = dynamic_cast<BilliardsTrainRoad*>(floor)) {
    alarm = lane->Alarm();
    center = lane->MyWorldPos();
    along = lane->Forward();
    reach = 3.0f * static_cast<float>(lane->LaneLength());
  }
  if (!alarm || !alarm->gameObject()->activeInHierarchy()) return;
  // The lamps or the bell above them must show, not be hidden behind a house, a tree or a train.
  const engine::Vector3 base = alarm->MyWorldPos();
  if (!Unhidden(base + engine::Vector3(0.0f, kLampHeight, 0.0f), kLampSize) &&
      !Unhidden(base + engine::Vector3(0.0f, kBellHeight, 0.0f), kLampSize))
    return;
  crossingWatch_.Look(alarm, center, along, reach, engine::Time::time());
}

Autopilot::Track& Autopilot::TrackOf(const engine::Collider* collider) {
  for (auto& [c, t] : tracks_)
    if (c == collider) return t;
  return tracks_.emplace_back(collider, Track{}).second;
}

engine::Vector2 Autopilot::DrivePoint() const {
  // Low in the middle of the screen, clear of the heads-up display's buttons.
  for (float y : {560.0f, 420.0f, 760.0f, 300.0f}) {
    engine::Vector2 at = engine::InputSystem::ReferenceToScreen({540.0f, y});
    if (ScreenReader::IsOpenGround(at)) return at;
  }
  return engine::InputSystem::ReferenceToScreen({540.0f, 560.0f});
}

void Autopilot::SetFinger(bool down, engine::Vector2 screen) {
  if (down == fingerDown_) return;
  engine::Input::QueueMouseMove(screen);
  engine::Input::QueueMouseButton(0, down);
  fingerDown_ = down;
}

void Autopilot::Tap(engine::Vector2 screen) {
  if (fingerDown_) SetFinger(false, screen);
  SetFinger(true, screen);
  tapPoint_ = screen;
  releaseAtFrame_ = engine::Time::frameCount() + 2;
  nextActionFrame_ = engine::Time::frameCount() + kSettleFrames;
  ++taps_;
}

}  // namespace bot
