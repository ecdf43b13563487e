/*
 * Lets one test build a scene, play it and build another on top of the same stored state.
 * StartScene drops the old world, stores the level in the preferences, then makes the managers,
 * the probe and the controller and runs two frames. SetOil and Seconds bring the balance and the
 * clock to what a test needs. The failure table belongs to no GameManager object and survives
 * StartScene, so the fixture empties it around each test, together with the configuration and
 * localization singletons.
 */
#pragma once
// A scene with the game controller and the managers it calls, on the small tables of
// tests/flow/data, its own preference store and no car.

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/WallClock.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/ResManager.h"
#include "game/localization/Localization.h"
#include "game/stage/LevelManager.h"
#include "tests/persistence/PrefsFixture.h"

namespace flow_testing {

/// Counts the two game events of the bus.
class EventProbe : public engine::Script<EventProbe> {
 public:
  int started = 0;
  int failedThrice = 0;
  // Starts as true, so only a delivered GAME_START that finds no run going can turn it false.
  bool playingWhenStarted = true;

  void OnEnable() override {
    auto* bus = Korvane::Singleton<EventEmitter>::Instance();
    bus->AddListener(GMessage::GAME_START, this, "OnStartGame");
    bus->AddListener(GMessage::GAME_FAIL_THREE_TIMES, this, "OnFailThree");
  }
  void OnDisable() override {
    auto* bus = Korvane::Singleton<EventEmitter>::Instance();
    bus->RemoveListener(GMessage::GAME_START, this);
    bus->RemoveListener(GMessage::GAME_FAIL_THREE_TIMES, this);
  }
  void OnStartGame() {
    ++started;
    playingWhenStarted = GameManager::Instance()->IsPlayingGame();
  }
  void OnFailThree() { ++failedThrice; }
  // The bus gets its handlers as strings, so the names in OnEnable must match the ones registered
  // here.
  static void DeclareHandlers(engine::Handlers<EventProbe>& h) {
    h.Add("OnStartGame", &EventProbe::OnStartGame);
    h.Add("OnFailThree", &EventProbe::OnFailThree);
  }
};

class FlowTest : public persistence_testing::PrefsTest {
 protected:
  FlowTest() {
    previousAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(CROSSWAY_TEST_DATA "/assets");
    engine::Assets::Clear();
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<Localization>::Destroy();
    engine::WallClock::Simulate(1709640000);
    GameManager::LevelFailTimes().clear();
  }
  ~FlowTest() override {
    // The world goes first, so its objects are torn down while the simulated clock, the singletons
    // and the test's asset directory are still in place.
    world.reset();
    engine::WallClock::UseSystemClock();
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<Localization>::Destroy();
    engine::Paths::SetAssetsDir(previousAssets);
    engine::Assets::Clear();
    GameManager::LevelFailTimes().clear();
  }

  /// A fresh scene at that level: managers, an event probe and the controller, run through its
  /// first frame (start-up and the failure check).
  void StartScene(int level) {
    world.reset();
    engine::Time::Reset();
    world = std::make_unique<engine::World>();
    // Builds nothing: a reload requested by the game shows up only as a higher count.
    world->SetSceneBuilder([this](engine::World&, const std::string&) {
      ++reloads;
      return true;
    });
    // Stored before Init, which reads the level the scene is to play.
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level);
    LevelManager::Instance()->Init();
    // The probe joins before the controller, so it already listens when the failure check of the
    // first frames raises its event.
    probe = engine::GameObject::Create("Probe")->AddComponent<EventProbe>();
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
  }

  ResManager* res() { return ResManager::Instance(); }
  // Moves the balance by the difference through the ordinary calls: from 20 to 5 it spends 15, and
  // an equal balance makes no call.
  void SetOil(int oil) {
    const int now = res()->Oil();
    if (now > oil) res()->SpendOil(now - oil);
    if (now < oil) res()->EarnOil(oil - now);
  }
  // Rounds to the nearest frame at 60 per second: 0.4 s is 24 frames, 30.5 s is 1830.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  std::filesystem::path previousAssets;
  GameManager* gm = nullptr;
  EventProbe* probe = nullptr;
  int reloads = 0;
};

}  // namespace flow_testing
