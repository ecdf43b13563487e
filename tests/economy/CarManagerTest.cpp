/*
 * Covers the garage: which cars and skins a player owns, which are selected, and what buying,
 * choosing or unlocking them sets off elsewhere. CarManager is the hub, spending chips from
 * ResManager, feeding the task and achievement counters, writing the store and raising
 * CAR_CHANGED. The first cars() call already acts, since it grants a new player car 100010, so a
 * test that needs other saved data must store it before that call. Two probe scripts make visible
 * what the manager sends to the car object and to the event bus.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Script.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;
using engine::LogCapture;
using engine::LogLevel;

namespace {

/// Stands in for the car asset's skin component: remembers the skin it was given.
class SkinProbe : public engine::Script<SkinProbe> {
 public:
  // Bound under the manager's own constant, so the probe receives the skin id in the same way as a
  // real skin component.
  static void DeclareHandlers(engine::Handlers<SkinProbe>& h) { h.Add(CarManager::SKIN_HANDLER, &SkinProbe::SkinID); }
  void SkinID(int id) { skin = id; }
  int skin = 0;
};

/// Counts CAR_CHANGED on the event bus.
class CarChangedProbe : public engine::Script<CarChangedProbe> {
 public:
  static void DeclareHandlers(engine::Handlers<CarChangedProbe>& h) {
    // The name must equal the string passed to AddListener in ListenCarChanged, since the listener
    // is found by that text.
    h.Add("ChangedCar", &CarChangedProbe::ChangedCar);
  }
  void ChangedCar() { ++count; }
  int count = 0;
};

}  // namespace

// The manager makes the car object itself, so no test can add this probe in code; it has to be
// known to the component registry. CarChangedProbe needs no entry because ListenCarChanged adds it
// by type.
CROSSWAY_REGISTER_COMPONENT(SkinProbe);

namespace {

class Garage : public EconomyTest {
 protected:
  // A derived destructor runs before those of its bases, so the listener is taken off the emitter
  // while the fixture's world still exists.
  ~Garage() override {
    if (probe) Korvane::Singleton<EventEmitter>::Instance()->RemoveListener(GMessage::CAR_CHANGED, probe);
  }
  CarManager* cars() { return CarManager::Instance(); }
  CarChangedProbe* ListenCarChanged() {
    probe = engine::GameObject::Create("probe")->AddComponent<CarChangedProbe>();
    Korvane::Singleton<EventEmitter>::Instance()->AddListener(GMessage::CAR_CHANGED, probe, "ChangedCar");
    return probe;
  }
  // Adds cars without spending chips or selecting them. A failing ASSERT_TRUE leaves only this
  // helper: the rest of the ids are skipped, but the calling test goes on.
  void Own(std::initializer_list<int> ids) {
    for (int id : ids) ASSERT_TRUE(cars()->AddCar(id)) << id;
  }

  CarChangedProbe* probe = nullptr;
};

TEST_F(Garage, ANewPlayerOwnsAndDrivesTheDefaultCarCountedOnce) {
  CarManager* c = cars();
  EXPECT_EQ(c->CurCarCount(), 1);
  EXPECT_TRUE(c->HasCar(100010));
  EXPECT_EQ(c->CurCarID(), 100010);
  EXPECT_EQ(c->CurCarSkinID(), 100010);
  EXPECT_EQ(Raw(CarManager::STORAGE_CAR_DATA), R"([{"id":100010,"skin":[100010]}])");
  EXPECT_EQ(Raw(CarManager::STORAGE_CUR_CAR_ID), "100010");
  EXPECT_EQ(Raw(CarManager::STORAGE_CUR_CAR_SKINID), "100010");
  EXPECT_EQ(TaskManager::Instance()->GetTaskValue(TaskType::CarAmount), 1);

  // The stored garage is found this time, so the grant is not repeated; a second grant would raise
  // the task value to 2.
  Restart();
  EXPECT_EQ(cars()->CurCarCount(), 1);
  EXPECT_EQ(TaskManager::Instance()->GetTaskValue(TaskType::CarAmount), 1) << "granted exactly once";
}

TEST_F(Garage, TheGarageSurvivesSceneLoadsAndRestarts) {
  Own({100020});
  cars()->ChooseCar(100020);
  CarManager* before = cars();
  // A Ref turns false when its object is destroyed, which a raw pointer could not show.
  engine::Ref<ResManager> wallet = ResManager::Instance();
  world->SetSceneBuilder([](engine::World&, const std::string&) { return true; });
  ASSERT_TRUE(world->LoadSceneImmediate("Next"));
  EXPECT_FALSE(wallet) << "scene-scoped managers go with the scene";
  EXPECT_EQ(cars(), before) << "one garage for the whole run";
  Restart();
  EXPECT_TRUE(cars()->HasCar(100020));
  EXPECT_EQ(cars()->CurCarID(), 100020);
  EXPECT_EQ(cars()->CurCarSkinID(), 100020);
}

TEST_F(Garage, SelectingTheSelectedCarSavesNothing) {
  cars();
  // The first cars() call writes the new player's data. Flushing it here clears the modified flag,
  // so the check below sees only what the two setters do.
  PlayerPrefsManager::FlushIfModified();
  cars()->setCurCarID(100010);
  cars()->setCurCarSkinID(100010);
  EXPECT_FALSE(PlayerPrefsManager::markModified());
  cars()->setCurCarSkinID(100011);
  EXPECT_TRUE(PlayerPrefsManager::markModified());
  EXPECT_EQ(Raw(CarManager::STORAGE_CUR_CAR_SKINID), "100011");
}

TEST_F(Garage, AddingCarsAndSkinsRefusesWhatCannotBeAdded) {
  CarManager* c = cars();
  EXPECT_FALSE(c->AddCar(100010)) << "owned";
  EXPECT_FALSE(c->AddCar(424242)) << "no record";
  EXPECT_TRUE(c->AddCar(100030));
  EXPECT_EQ(c->CurCarID(), 100010) << "adding does not select";
  // A new car comes with one skin, whose id equals the car's own.
  EXPECT_EQ(*c->Skins(100030), std::set<int>{100030});

  struct Case {
    int car, skin;
    const char* why;
  };
  // Each row is refused for a reason of its own. Comparing the whole JSON before and after also
  // catches a call that returns false but has changed something.
  const Case refused[] = {
      {100020, 100020, "car not owned"},
      {100010, 100010, "skin unlocked already"},
      {100010, 100019, "no skin record"},
      {100010, 100031, "a skin of another car"},
  };
  const std::string before = c->CarDataJson();
  for (const auto& r : refused) EXPECT_FALSE(c->AddCarSkin(r.car, r.skin)) << r.why;
  EXPECT_EQ(c->CarDataJson(), before);
  EXPECT_TRUE(c->AddCarSkin(100010, 100012));
  EXPECT_EQ(Raw(CarManager::STORAGE_CAR_DATA),
            R"([{"id":100010,"skin":[100010,100012]},{"id":100030,"skin":[100030]}])");
}

TEST_F(Garage, AllSkinsOpenMeansEverySkinRecordOfTheCar) {
  CarManager* c = cars();
  EXPECT_FALSE(c->HasOpenedAllSkin(100020)) << "not owned";
  Own({100020});
  EXPECT_TRUE(c->HasOpenedAllSkin(100020)) << "its only skin";
  EXPECT_FALSE(c->HasOpenedAllSkin(100010));
  // Car 100010 has three skin records, 100010 to 100012, so one more unlocked skin is not yet
  // enough.
  c->AddCarSkin(100010, 100011);
  EXPECT_FALSE(c->HasOpenedAllSkin(100010));
  c->AddCarSkin(100010, 100012);
  EXPECT_TRUE(c->HasOpenedAllSkin(100010));
}

TEST_F(Garage, PagesOpenByOwnedCarsAndListTheirCarsInTableOrder) {
  // With the default car this makes three owned cars, enough for page two but not for the 6 that
  // page three asks for.
  Own({100020, 100040});
  auto pages = cars()->GetGaragePageList();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(pages[0].IsOpened);
  EXPECT_TRUE(pages[1].IsOpened);
  EXPECT_FALSE(pages[2].IsOpened);
  EXPECT_EQ(pages[2].RequireCar, 6);
  // A closed page has no list at all, not an empty one, so code that walks the pages must test the
  // optional before reading it.
  EXPECT_FALSE(pages[2].CarDataList.has_value());

  ASSERT_TRUE(pages[0].CarDataList.has_value());
  const auto& first = *pages[0].CarDataList;
  ASSERT_EQ(first.size(), 3u);
  const int ids[] = {100010, 100020, 100030};
  const bool owned[] = {true, true, false};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i].ConfigItem->Id(), ids[i]);
    EXPECT_EQ(first[i].HasCar, owned[i]);
    // Skins follows the same rule for each car and is set only when the car is owned.
    EXPECT_EQ(first[i].Skins.has_value(), owned[i]);
  }
  EXPECT_EQ(*first[1].Skins, std::set<int>{100020});
  ASSERT_EQ(pages[1].CarDataList->size(), 1u);
  EXPECT_EQ(pages[1].CarDataList->front().ConfigItem->Id(), 100040);
  // The total is independent of what is open: pages one and two show 3 + 1 cars, and the fifth is
  // on neither.
  EXPECT_EQ(CarManager::TotalCarCount(), 5);
}

TEST_F(Garage, StoredCarsWithoutASkinArrayAreDropped) {
  PlayerPrefsManager::SaveEncryptedString(
      CarManager::STORAGE_CAR_DATA, R"([{"id":100020},{"id":100010,"skin":7},{"id":100030,"skin":[100030,100031]}])");
  PlayerPrefsManager::SaveEncryptedInt(CarManager::STORAGE_CUR_CAR_ID, 100030);
  CarManager* c = cars();
  EXPECT_EQ(c->CurCarCount(), 1);
  EXPECT_TRUE(c->HasCar(100030));
  EXPECT_EQ(*c->Skins(100030), (std::set<int>{100030, 100031}));
  EXPECT_EQ(c->CurCarID(), 100030);
  EXPECT_EQ(TaskManager::Instance()->GetTaskValue(TaskType::CarAmount), 0) << "not a new player";
}

TEST_F(Garage, BuyingACarSpendsItsChipsCountsReportsAndSelectsIt) {
  auto* changed = ListenCarChanged();
  std::vector<int> reported;
  // The event is static and outlives the test, while the lambda refers to a local vector. It must
  // therefore be removed by its id at the end, or a later report would write to a dead object.
  int id = CarManager::onReportOwnCar.Add([&](int n) { reported.push_back(n); });

  // One chip below the price of 150; a refused purchase must leave the chips as they are.
  ResManager::Instance()->EarnChip(149);
  EXPECT_EQ(cars()->BuyCar(100020), CarManager::BuyOutcome::ChipNotEnough);
  EXPECT_FALSE(cars()->HasCar(100020));
  EXPECT_EQ(ResManager::Instance()->Chip(), 149);

  ResManager::Instance()->EarnChip(1);
  EXPECT_EQ(cars()->BuyCar(100020), CarManager::BuyOutcome::Unlocked);
  EXPECT_EQ(ResManager::Instance()->Chip(), 0);
  EXPECT_TRUE(cars()->HasCar(100020));
  EXPECT_EQ(cars()->CurCarID(), 100020);
  EXPECT_EQ(cars()->CurCarSkinID(), 100020);
  EXPECT_EQ(TaskManager::Instance()->GetTaskValue(TaskType::CarAmount), 2);
  // The report carries the number of cars now owned, the default one included, and not the id of
  // the bought car.
  EXPECT_EQ(reported, std::vector<int>{2});
  // Car and skin both change, yet listeners are told once.
  EXPECT_EQ(changed->count, 1);

  EXPECT_EQ(cars()->BuyCar(100020), CarManager::BuyOutcome::Nothing) << "owned";
  EXPECT_EQ(cars()->BuyCar(424242), CarManager::BuyOutcome::Nothing) << "no record";
  EXPECT_EQ(changed->count, 1);
  CarManager::onReportOwnCar.Remove(id);
}

TEST_F(Garage, ChoosingCarsAndSkins) {
  auto* changed = ListenCarChanged();
  Own({100020});
  cars()->AddCarSkin(100010, 100011);
  EXPECT_FALSE(cars()->ChooseCar(100030)) << "not owned: only shown";
  EXPECT_EQ(cars()->CurCarID(), 100010);

  EXPECT_TRUE(cars()->ChooseSkin(100010, 100011));
  EXPECT_EQ(cars()->CurCarSkinID(), 100011);
  EXPECT_FALSE(cars()->ChooseSkin(100010, 100011)) << "selected already: ignored";
  EXPECT_FALSE(cars()->ChooseSkin(100010, 100012)) << "locked";
  // Skin 100020 is unlocked, but through car 100020; a skin must belong to the car it is chosen
  // for.
  EXPECT_FALSE(cars()->ChooseSkin(100010, 100020)) << "a skin of another owned car";
  EXPECT_EQ(cars()->CurCarSkinID(), 100011);

  EXPECT_TRUE(cars()->ChooseCar(100020));
  EXPECT_EQ(cars()->CurCarSkinID(), 100020) << "a chosen car comes in its first skin";
  // One successful ChooseSkin and one successful ChooseCar; the four refused calls raise nothing.
  EXPECT_EQ(changed->count, 2);
}

TEST_F(Garage, UnlockingTheLastSkinCountsTheCarsAchievementOnce) {
  auto* changed = ListenCarChanged();
  CarManager* c = cars();
  EXPECT_TRUE(c->UnlockSkin(100010, 100011));
  EXPECT_EQ(c->CurCarSkinID(), 100011);
  // Skin 100012 is still locked, so the achievement has not been counted yet.
  EXPECT_EQ(AchievementManager::Instance()->SearchAchievementProgress(100010, AchievementType::AllSkinColor), 0);
  EXPECT_FALSE(c->UnlockSkin(100010, 100011));
  EXPECT_TRUE(c->UnlockSkin(100010, 100012));
  EXPECT_EQ(AchievementManager::Instance()->SearchAchievementProgress(100010, AchievementType::AllSkinColor), 1);
  EXPECT_EQ(changed->count, 2);
}

TEST_F(Garage, TheNewCarBadgeLooksAtTheFirstOpenPageWithACarNotOwned) {
  EXPECT_FALSE(cars()->CanBuyNewCar());
  ResManager::Instance()->EarnChip(150);
  EXPECT_TRUE(cars()->CanBuyNewCar()) << "100020 costs 150";
  // Own spends nothing, so the 150 chips remain. Page one is now complete and the badge moves on
  // to page two, where 150 + 350 just meets the 500 for 100040.
  Own({100020, 100030});
  EXPECT_FALSE(cars()->CanBuyNewCar()) << "page two's 100040 costs 500";
  ResManager::Instance()->EarnChip(350);
  EXPECT_TRUE(cars()->CanBuyNewCar());
}

TEST_F(Garage, TheCarObjectIsTheModelInTheGivenSkin) {
  // Capturing starts before the first object is made, so it covers the unknown car too: that one
  // must give null without logging an error.
  LogCapture log;
  engine::GameObject* car = cars()->GetCurCarObject(100010, 100012);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Car100010(Clone)");
  ASSERT_NE(car->GetComponent<SkinProbe>(), nullptr);
  // A new player has not unlocked 100012, so the object can be shown in a skin that is not owned.
  EXPECT_EQ(car->GetComponent<SkinProbe>()->skin, 100012);
  EXPECT_EQ(cars()->GetCurCarObject(424242, 424242), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
