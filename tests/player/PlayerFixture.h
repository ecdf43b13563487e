/*
 * Base for the car tests. A test calls BuildRoad, then MakeCar, which places the car on an entry
 * of floors, and then steps frames while feeding touches or calling the car directly. EventLog
 * counts what the car reports, and the hooks read the fixture's flags. The constructor changes
 * process-wide state such as the assets directory, the config singleton, input and the hooks, so
 * the destructor has to clear or restore it for the next test.
 */
#pragma once
// A car on a short straight road of flat floors, with the real default car model, its own
// preference store and the game controller's hooks under the test's control.

#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameLayers.h"
#include "game/core/Singleton.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/player/PlayerState.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/MapObject.h"
#include "tests/persistence/PrefsFixture.h"

namespace player_testing {

using engine::Vector3;
using State = Korvane::ActorState::State;
using Mode = PlayerState::Mode;

/// Counts every event of a car.
struct EventLog {
  int activate = 0, deactivate = 0, reactivate = 0, goal = 0, jump = 0, land = 0, powerUp = 0, becomeNormal = 0,
      brake = 0, endBrakeMove = 0, endBrakeStop = 0, wall = 0, obstacle = 0, submerged = 0, blowUp = 0;
  // The rate passed with each deactivation, in the order they happened.
  std::vector<float> deactivateRates;
  // Overwritten by every deactivation with whatever was passed, null included.
  Korvane::MapObject* lastOpp = nullptr;

  // The handlers capture this log by address, so it must stay in place while the car can raise
  // events. Assigning a fresh EventLog to it resets the counts and leaves the handlers valid.
  void Watch(PlayerProvider* p) {
    p->onActivateAction.Add([this] { ++activate; });
    p->onDeactivateAction.Add([this](Korvane::MapObject* o, float r) {
      ++deactivate;
      lastOpp = o;
      deactivateRates.push_back(r);
    });
    p->onReactivateAction.Add([this] { ++reactivate; });
    p->onGoalAction.Add([this] { ++goal; });
    p->onJumpAction.Add([this] { ++jump; });
    p->onLandAction.Add([this] { ++land; });
    p->onPowerUpAction.Add([this] { ++powerUp; });
    p->onBecomeNormalAction.Add([this] { ++becomeNormal; });
    p->onBrakeAction.Add([this](float) { ++brake; });
    // One event feeds two counters: true counts as endBrakeMove, false as endBrakeStop.
    p->onEndBrakeAction.Add([this](bool isMove) { ++(isMove ? endBrakeMove : endBrakeStop); });
    p->onCrashedWallAction.Add([this] { ++wall; });
    p->onCrashedObstacleAction.Add([this] { ++obstacle; });
    p->onSubmergedAction.Add([this] { ++submerged; });
    p->onBlowUpAction.Add([this] { ++blowUp; });
  }
};

class PlayerTest : public persistence_testing::PrefsTest {
 protected:
  PlayerTest() {
    // Kept so that the destructor can put the directory back.
    previousAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(CROSSWAY_TEST_DATA "/../../../assets");
    engine::Assets::Clear();
    // Destroyed before Load so that each test reads its config into a new instance instead of one
    // left by an earlier test.
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<ConfigManager>::Instance()->Load();
    engine::Physics::ResetSettings();
    Korvane::GameLayers::Configure();
    engine::Input::Reset();
    engine::Input::SetTouchSupported(true);
    PlayerHooks::Clear();
    // The hooks read the members when called, so a test can flip playing or invincible halfway
    // through.
    PlayerHooks::isPlayingGame = [this] { return playing; };
    PlayerHooks::isUseInvincible = [this] { return invincible; };
    PlayerHooks::gameOver = [this] { ++gameOvers; };
  }
  ~PlayerTest() override {
    // The hooks capture this fixture, so they go first. The world follows here, in the destructor
    // body, because the car's handlers point into events, which would otherwise be destroyed
    // before the base class's world.
    PlayerHooks::Clear();
    world.reset();
    engine::Input::Reset();
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::Paths::SetAssetsDir(previousAssets);
    engine::Assets::Clear();
  }

  /// A flat floor chain starting at z = -9, one floor every 3 units.
  void BuildRoad(int count, std::vector<Korvane::SpawnerType> kinds = {}) {
    // Starts at null on every call, so a second road is never linked to the first.
    BaseFloor* prev = nullptr;
    for (int i = 0; i < count; ++i) {
      auto* go = engine::GameObject::Create("Floor" + std::to_string(i));
      auto* floor = go->AddComponent<BaseFloor>();
      auto* surface = engine::GameObject::Create("Surface");
      surface->setLayer(engine::LayerMask::NameToLayer("Floor"));
      surface->transform()->SetParent(go->transform(), false);
      auto* box = surface->AddComponent<engine::BoxCollider>();
      box->setSize({40.0f, 0.2f, 3.0f});
      // Half the 0.2 thickness below the origin, which puts the driving surface level with the
      // floor's own position.
      box->setCenter({0.0f, -0.1f, 0.0f});
      // Floors beyond the end of kinds become AirSpace. The kind does not alter the surface
      // collider, so even a River or Cliff floor can carry the car.
      floor->Activate(i < static_cast<int>(kinds.size()) ? kinds[i] : Korvane::SpawnerType::AirSpace);
      // With i - 3, floor 3 lies at z = 0: the chain starts at -9 and gains 3 units per floor.
      floor->Init(prev, LevelTable::Floor(LineType::None, 0), 40.0f, 3.0f, i - 3, i);
      if (prev) prev->SetNextFloor(floor);
      // Appended, never replaced. Before building a second road clear the list, or floors[3] still
      // means a floor of the first one.
      floors.push_back(floor);
      prev = floor;
    }
  }

  /// The car on floor `onFloor`, prepared, initialised and started.
  PlayerProvider* MakeCar(int onFloor = 3, bool start = true) {
    // Assembles the car by hand instead of through PlayerCar::Create. Needs floors[onFloor] to
    // exist. With start false it neither steps frames nor activates the car.
    auto* go = engine::GameObject::Create("Player");
    go->transform()->setPosition(floors[onFloor]->MyWorldPos() + Vector3(0, 0.05f, 0));
    body = go->AddComponent<engine::Rigidbody>();
    car = go->AddComponent<PlayerProvider>();
    go->AddComponent<PlayerState>();
    go->AddComponent<PlayerModel>();
    mover = go->AddComponent<PlayerMover>();
    go->AddComponent<PlayerCollider>();
    // Set here so that tests using MakeCar do not depend on the tuning in PlayerCar.
    mover->baseMaxSpeed = 10;
    mover->pushInfo = {1.0f, engine::AnimationCurve::Linear(0, 0, 1, 1)};
    mover->stopInfo = {0.5f, engine::AnimationCurve::Linear(0, 0, 1, 1)};
    events.Watch(car);
    car->Prepare();
    car->Init();
    if (start) {
      Frames(2);
      car->Activate();
    }
    return car;
  }

  // Hands the phase straight to the car, without going through engine::Input.
  void Touch(TouchInfo phase) { car->UpdateOperationState(phase, {}, {}, 0.0f); }

  /// Steps until the mover's speed rate crosses `rate` (at most 600 frames).
  void DriveUntilRate(float rate) {
    // Gives up silently after 600 frames, so a test that relies on the rate should check it. Takes
    // no frame if the rate is already reached.
    for (int i = 0; i < 600 && mover->CurrentSpeedRate() < rate; ++i) Frames(1);
  }

  /// A pooled obstacle map object tagged and layered like traffic, facing `forward`.
  Korvane::MapObject* MakeObstacle(const Vector3& pos, const Vector3& forward = {1, 0, 0}) {
    auto* go = engine::GameObject::Create("Obstacle");
    go->setTag("Obstacle");
    go->setLayer(engine::LayerMask::NameToLayer("Obstacle"));
    go->transform()->setPosition(pos);
    go->transform()->setForward(forward);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize({1.0f, 1.0f, 2.0f});
    // Half the height up, so the given position is the obstacle's foot. It has no Rigidbody and
    // will not move by itself.
    box->setCenter({0.0f, 0.5f, 0.0f});
    return go->AddComponent<Korvane::MapObject>();
  }

  std::filesystem::path previousAssets;
  // Plain pointers to objects of the current world. They dangle once the world is replaced, so
  // tests that do this also clear the list; MakeCar renews the car, mover and body pointers.
  std::vector<BaseFloor*> floors;
  PlayerProvider* car = nullptr;
  PlayerMover* mover = nullptr;
  engine::Rigidbody* body = nullptr;
  EventLog events;
  bool playing = true;
  bool invincible = false;
  int gameOvers = 0;
};

}  // namespace player_testing
