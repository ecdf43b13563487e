/*
 * Lays coins, chips and keys from real asset templates and collects them by calling their trigger
 * methods with the car's collider, so most tests need no physics step. Gimmicks lay a row when
 * Prepare is given a floor, or when a vehicle is spawned; the objects come from the spawner
 * manager's pools and go back there when taken. What was collected is read from the wallet, from
 * the active objects and from the number of active effects. The wallet and the pools last through
 * a whole test, so loops over cases compare differences or send their coins back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "game/presentation/camera/TargetTrackerCorutine.h"
#include "game/scoring/collectables/CollectableSpawners.h"
#include "game/scoring/collectables/Collectables.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorPlayer.h"
#include "game/stage/SpawnerManager.h"
#include "tests/persistence/PrefsFixture.h"

namespace {

using engine::Vector3;
using Korvane::SpawnerType;

/// The car as the road sees it: a state that the test sets.
class StandInCar : public engine::Script<StandInCar>, public FloorPlayer {
 public:
  // Collectables read this through PlayerState; a test sets it to Ignore to take the car out of
  // play.
  int state = Operational;
  // All three accessors hand out the same member event, because they return a reference that has
  // to outlive the call. Nothing here raises it.
  engine::Event<>& OnActivateAction() override { return none; }
  engine::Event<>& OnReactivateAction() override { return none; }
  engine::Event<>& OnDeactivateAction() override { return none; }
  int PlayerState() const override { return state; }
  BaseFloor* CurrentFloor() const override { return nullptr; }
  engine::Event<> none;
};

class CollectablesTest : public persistence_testing::PrefsTest {
 protected:
  CollectablesTest() {
    previousAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(CROSSWAY_ASSETS);
    // The cache is emptied after the folder changes and before the configuration loads, so that
    // nothing loaded from the earlier folder is used again.
    engine::Assets::Clear();
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<ConfigManager>::Instance()->Load();
    auto table = std::make_shared<Korvane::SpawnerTable>();
    // An entry ties a spawner type to the template it makes copies of; a type missing from this
    // table has nothing to spawn from.
    auto add = [&](SpawnerType t, const char* path) { table->infoList.push_back({t, "", path}); };
    add(SpawnerType::Coin, "Collectable/Coin");
    add(SpawnerType::Chip, "Collectable/Chip");
    add(SpawnerType::Key, "Collectable/Key");
    add(SpawnerType::CoinEffect, "Collectable/CoinEffect");
    add(SpawnerType::BigCoinEffect, "Collectable/BigCoinEffect");
    add(SpawnerType::ChipEffect, "Collectable/ChipEffect");
    add(SpawnerType::KeyEffect, "Collectable/KeyEffect");
    // Any object does to count the praise bursts.
    add(SpawnerType::PraiseEffect, "Stage/Floor/GoalPaper");
    Korvane::SpawnerManager::Instance()->UseTable(table);

    player = engine::GameObject::Create("Player");
    player->setTag("Player");
    car = player->AddComponent<StandInCar>();
    carBox = player->AddComponent<engine::BoxCollider>();
    floorObj = engine::GameObject::Create("Floor");
    floor = floorObj->AddComponent<BaseFloor>();
  }
  ~CollectablesTest() override {
    // The scene goes first, while the configuration and assets its objects were built from are
    // still there.
    world.reset();
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::Paths::SetAssetsDir(previousAssets);
    engine::Assets::Clear();
  }

  template <class T>
  T* AddGimmick() {
    return engine::GameObject::Create("Gimmick")->AddComponent<T>();
  }
  // Callers count on two things: coins back in the pool are left out, and the rest come in the
  // order they were laid, since tests compare coins[i] with the place of the i-th coin.
  std::vector<Coin*> ActiveCoins() const {
    std::vector<Coin*> out;
    for (Coin* c : world->FindObjectsOfType<Coin>()) out.push_back(c);
    return out;
  }
  // A type without a spawner counts as 0, so a test can ask for an effect that has not been shown
  // yet.
  int ActiveCount(SpawnerType type) const {
    auto* s = Korvane::SpawnerManager::Instance()->GetSpawner(type);
    return s ? static_cast<int>(s->GetCurrentActiveObjList().size()) : 0;
  }
  // The root carries the heading and the map object, while the collider sits on a child. The body
  // is 4 long on its own z axis, so it reaches 2 units behind the vehicle's centre.
  engine::GameObject* Vehicle(const Vector3& pos, float heading) {
    auto* v = engine::GameObject::Create("Vehicle");
    v->transform()->setPosition(pos);
    v->transform()->setEulerAngles({0.0f, heading, 0.0f});
    auto* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(v->transform(), false);
    body->AddComponent<engine::BoxCollider>()->setSize({1.8f, 1.5f, 4.0f});
    v->AddComponent<Korvane::MapObject>();
    return v;
  }

  std::filesystem::path previousAssets;
  engine::GameObject* player = nullptr;
  StandInCar* car = nullptr;
  engine::BoxCollider* carBox = nullptr;
  engine::GameObject* floorObj = nullptr;
  BaseFloor* floor = nullptr;
};

TEST_F(CollectablesTest, CollectingCreditsTheWalletByKindAndDoubleCoin) {
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  struct Case {
    const char* name;
    Coin::Type type;
    bool doubleCoin;
    int gold;
  };
  auto* spawner = AddGimmick<CoinSpawner>();
  for (const Case& c : {Case{"normal", Coin::Type::Normal, false, 2}, Case{"normal doubled", Coin::Type::Normal, true, 4},
                        Case{"big", Coin::Type::Big, false, 20}, Case{"big doubled", Coin::Type::Big, true, 40}}) {
    SCOPED_TRACE(c.name);
    if (c.doubleCoin) gm->UseDoubleCoin();
    auto* coin = Korvane::SpawnerManager::Instance()->Spawn<Coin>(SpawnerType::Coin);
    ASSERT_NE(coin, nullptr);
    coin->Activate(spawner, c.type);
    // The wallet keeps growing from case to case, so each case measures the difference: 2 for a
    // normal coin and 20 for a big one, twice that when doubled.
    const int gold = ResManager::Instance()->Gold();
    coin->OnTriggerEnter(carBox);
    EXPECT_EQ(ResManager::Instance()->Gold() - gold, c.gold);
    EXPECT_FALSE(coin->gameObject()->activeSelf()) << "back in its pool";
    coin->OnTriggerEnter(carBox);
    EXPECT_EQ(ResManager::Instance()->Gold() - gold, c.gold) << "a pooled coin pays once";
    gm->GameOver();  // clears the double coin
  }
  // The two big cases showed one effect each. No frame runs in this test, so neither has had time
  // to end.
  EXPECT_EQ(ActiveCount(SpawnerType::BigCoinEffect), 2);

  // The double coin is switched on again so that a chip worth 1 proves it is not applied to chips.
  gm->UseDoubleCoin();
  auto* chip = Korvane::SpawnerManager::Instance()->Spawn<Chip>(SpawnerType::Chip);
  auto* key = Korvane::SpawnerManager::Instance()->Spawn<Key>(SpawnerType::Key);
  ASSERT_TRUE(chip && key);
  chip->Activate(nullptr);
  key->Activate(nullptr);
  // A chip may be taken while the car is already inside its trigger; for a key the same call does
  // nothing and only OnTriggerEnter counts.
  chip->OnTriggerStay(carBox);
  key->OnTriggerStay(carBox);
  EXPECT_EQ(ResManager::Instance()->Chip(), 1) << "chips are never doubled";
  EXPECT_EQ(ResManager::Instance()->Key(), 0) << "keys are taken on entering only";
  key->OnTriggerEnter(carBox);
  EXPECT_EQ(ResManager::Instance()->Key(), 1);
}

TEST_F(CollectablesTest, NothingIsCollectedOutOfPlayOrByOtherColliders) {
  auto* coin = Korvane::SpawnerManager::Instance()->Spawn<Coin>(SpawnerType::Coin);
  ASSERT_NE(coin, nullptr);
  coin->Activate(nullptr, Coin::Type::Normal);
  // The collider is the right one here and only the state forbids collecting; the second attempt
  // has the right state but a collider that is not the player's.
  car->state = FloorPlayer::Ignore;
  coin->OnTriggerEnter(carBox);
  car->state = FloorPlayer::Operational;
  auto* other = engine::GameObject::Create("Bus")->AddComponent<engine::BoxCollider>();
  coin->OnTriggerEnter(other);
  EXPECT_EQ(ResManager::Instance()->Gold(), 0);
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  // Leaving the trigger also collects, so a coin passed over while the car was out of play is
  // still paid if the car is in play by the time it leaves.
  coin->OnTriggerExit(carBox);
  EXPECT_EQ(ResManager::Instance()->Gold(), 2);
}

TEST_F(CollectablesTest, JumpArcRowsOnLevelAndRiverFloors) {
  struct Case {
    SpawnerType floorType;
    int count;
    bool bigOnLast;
    float lift;
  };
  // The arc is worked out with a gravity 0.1 weaker than that of the physics.
  const float g = std::fabs(engine::Physics::gravity().y) - 0.1f;
  // A count of 0 with a big last coin checks that an empty row has no last coin to enlarge. The
  // river case adds a lift of 0.5 to the same arc.
  for (const Case& c : {Case{SpawnerType::Road, 0, true, 0.0f}, Case{SpawnerType::Road, 1, true, 0.0f},
                        Case{SpawnerType::Road, 5, false, 0.0f}, Case{SpawnerType::River, 4, true, 0.5f}}) {
    SCOPED_TRACE(c.count);
    floor->Activate(c.floorType);
    // A floor away from the origin shows that the row is placed from the floor's position and not
    // from the world's.
    floorObj->transform()->setPosition({3.0f, 2.0f, 40.0f});
    auto* spawner = AddGimmick<CoinSpawner>();
    spawner->maxPutCount = c.count;
    spawner->putBigCoinOnLast = c.bigOnLast;
    spawner->Prepare(floor);
    auto coins = ActiveCoins();
    ASSERT_EQ(static_cast<int>(coins.size()), c.count);
    for (int i = 0; i < c.count; ++i) {
      const float d = 2.5f * static_cast<float>(i);
      // The height follows a fall of g * t * t / 2 with t = d / 20, a car flying off at 20 units a
      // second. The fifth coin has d = 10, so it lies g / 8 below the first and at z 40 + 1.5 + 10
      // = 51.5.
      const Vector3 want(3.0f, 2.0f + 1.2f + c.lift - g * d * d / (20.0f * 20.0f * 2.0f), 40.0f + 1.5f + d);
      const Vector3 got = coins[i]->MyWorldPos();
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.z, want.z, 1e-3f);
      const bool big = c.bigOnLast && i == c.count - 1;
      EXPECT_EQ(coins[i]->myType, big ? Coin::Type::Big : Coin::Type::Normal);
      EXPECT_EQ(coins[i]->MyScale(), big ? Vector3(1.0f, 0.8f, 1.0f) : Vector3(0.5f));
    }
    // Coins left out would be found by the next case and spoil its count.
    for (Coin* coin : coins) coin->Deactivate();
  }
}

TEST_F(CollectablesTest, PraiseOnlyWhenTheWholeRowIsTaken) {
  auto* spawner = AddGimmick<ForwardCoinSpawner>();
  spawner->hasPraise = true;
  spawner->maxPutCount = 5;
  spawner->Prepare(floor);
  auto coins = ActiveCoins();
  ASSERT_EQ(coins.size(), 5u);
  // Five coins have four gaps of 2.5 between them, which makes 10.
  EXPECT_NEAR(coins[4]->MyWorldPos().z - coins[0]->MyWorldPos().z, 10.0f, 1e-4f);
  for (int i = 0; i < 4; ++i) coins[i]->OnTriggerEnter(carBox);
  EXPECT_EQ(ActiveCount(SpawnerType::PraiseEffect), 0);
  coins[4]->OnTriggerEnter(carBox);
  EXPECT_EQ(ActiveCount(SpawnerType::PraiseEffect), 1);

  // A fresh floor starts the count again; half a row never praises.
  spawner->Prepare(floor);
  // The list is read again because Prepare has laid a new row. The count must restart too: 3 and
  // not 5 + 3 = 8, with the one praise burst still being that of the first row.
  coins = ActiveCoins();
  for (int i = 0; i < 3; ++i) coins[i]->OnTriggerEnter(carBox);
  EXPECT_EQ(spawner->collectCount, 3);
  EXPECT_EQ(ActiveCount(SpawnerType::PraiseEffect), 1);
}

TEST_F(CollectablesTest, GroundRowEndsAtAGap) {
  auto* ground = engine::GameObject::Create("Ground");
  ground->setLayer(engine::LayerMask::NameToLayer("Floor"));
  // The box is 1 high and centred at y -0.5, so its top is at y 0 and the coins' heights below are
  // heights above the ground. It has to stand before Prepare, which looks for ground under each
  // place.
  ground->transform()->setPosition({0.0f, -0.5f, -2.0f});
  ground->AddComponent<engine::BoxCollider>()->setSize({6.0f, 1.0f, 5.0f});  // z from -4.5 to 0.5
  Frames(1);
  auto* spawner = AddGimmick<RideCoinSpawner>();
  spawner->maxPutCount = 6;
  spawner->putBigCoinOnLast = true;
  spawner->Prepare(floor);
  auto coins = ActiveCoins();
  ASSERT_EQ(coins.size(), 3u) << "z 0, -2 and -4 have ground below, -6 does not";
  // The row is laid from z 0 backwards, so the coin laid first is the last one for a car driving
  // toward +z, and that one is big. It floats at 1.5, the normal ones at 0.5.
  EXPECT_EQ(coins[0]->myType, Coin::Type::Big);
  EXPECT_NEAR(coins[0]->MyWorldPos().y, 1.5f, 1e-3f);
  EXPECT_NEAR(coins[1]->MyWorldPos().y, 0.5f, 1e-3f);
  EXPECT_NEAR(coins[2]->MyWorldPos().z, -4.0f, 1e-3f);
}

TEST_F(CollectablesTest, RidingCoinsFollowTheirVehicleAndLeaveWithIt) {
  auto* spawner = AddGimmick<TwoCoinSpawner>();
  spawner->Prepare(floor);
  EXPECT_TRUE(ActiveCoins().empty()) << "nothing is laid on the floor itself";
  engine::GameObject* bus = nullptr;
  std::vector<Coin*> coins;
  // The draw decides how many ride; take the first vehicle that carries two or more.
  for (int n = 0; n < 50 && coins.size() < 2; ++n) {
    // Coins of a vehicle that carried too few are sent back before the next try, so the list holds
    // only those of the newest bus. Fifty tries bound the loop if the draw never gives two.
    for (Coin* c : ActiveCoins()) c->Deactivate();
    bus = Vehicle({10.0f, 0.0f, 20.0f}, -90.0f);
    spawner->OnSpawnObstacle(bus->GetComponent<Korvane::MapObject>());
    coins = ActiveCoins();
  }
  ASSERT_GE(coins.size(), 2u);
  Frames(2);
  bus->transform()->setPosition({4.0f, 0.0f, 20.0f});
  Frames(2);
  // Facing -x, the coins ride behind it, toward +x.
  for (Coin* c : coins) EXPECT_GT(c->MyWorldPos().x, 4.0f + 2.9f);
  Coin* pulled = coins.back();
  // The pull has to come before the bus goes inactive: it takes the coin off its vehicle, and the
  // coins still riding go inactive with the bus.
  pulled->MoveToPlayer();
  bus->SetActive(false);
  Frames(2);
  for (Coin* c : coins) {
    if (c != pulled) {
      EXPECT_FALSE(c->gameObject()->activeSelf());
    }
  }
  EXPECT_TRUE(pulled->gameObject()->activeSelf()) << "a coin flying to the car has left its vehicle";
}

TEST_F(CollectablesTest, MagnetPullsCoinsButNotChips) {
  auto* magnet = engine::GameObject::Create("AutoCollect")->AddComponent<AutoCollectCoin>();
  auto* coin = Korvane::SpawnerManager::Instance()->Spawn<Coin>(SpawnerType::Coin);
  auto* chip = Korvane::SpawnerManager::Instance()->Spawn<Chip>(SpawnerType::Chip);
  ASSERT_TRUE(coin && chip);
  coin->Activate(nullptr, Coin::Type::Normal);
  chip->Activate(nullptr);
  coin->MoveWorldPos({0.0f, 0.0f, 10.0f});
  chip->MoveWorldPos({0.0f, 0.0f, 10.0f});
  // The magnet's trigger is called by hand for both. The flag is set within the call, while the
  // flight to the car at the origin takes frames: after half a second the coin has covered more
  // than 9 of its 10 units.
  magnet->OnTriggerEnter(coin->GetComponent<engine::Collider>());
  magnet->OnTriggerEnter(chip->GetComponent<engine::Collider>());
  EXPECT_TRUE(coin->isAutoCollect);
  Frames(30);
  EXPECT_LT(coin->MyWorldPos().z, 1.0f);
  EXPECT_FLOAT_EQ(chip->MyWorldPos().z, 10.0f);
}

TEST_F(CollectablesTest, GimmickTemplatesRegisterUnderTheirPaths) {
  EXPECT_GE(BaseGimmick::LoadAll(), 9);
  // The cast gives null both for a path that is not registered and for a template of another kind,
  // so one check covers the two.
  auto* g = dynamic_cast<CoinSpawner*>(FloorGimmick::Find("Collectable/Gimmick/CoinArc"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->maxPutCount, 5);
  EXPECT_TRUE(g->hasPraise);
  EXPECT_NE(dynamic_cast<TwoKeySpawner*>(FloorGimmick::Find("Collectable/Gimmick/KeyOnTraffic")), nullptr);
  // Templates belong to the scene, so g points at a destroyed object from here on and must not be
  // used again.
  world.reset();
  EXPECT_EQ(FloorGimmick::Find("Collectable/Gimmick/CoinArc"), nullptr) << "gone with the scene";
}

}  // namespace
