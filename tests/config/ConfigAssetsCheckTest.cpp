// Checks the shipped configuration assets against each other: every reference resolves and the
// data has the shape the garage, tasks, achievements and shop rely on.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppConst.h"

namespace {

// Item ids that a reward, task or prize may give. The Prop table must hold exactly these ids, no
// more and no fewer.
const std::set<int> kRewardKinds = {101, 102, 103, 104, 201, 202, 203};

// The tables are loaded once for the whole suite and then only read through m(), so the tests
// share one manager and don't depend on their order. What the load logged is kept in loadLines for
// the first test to report.
class ShippedConfig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    previous = new std::filesystem::path(engine::Paths::AssetsDir());
    // Goes up three levels from the test data path and then into assets: root/a/b/c becomes
    // root/assets.
    engine::Paths::SetAssetsDir(std::filesystem::path(CROSSWAY_TEST_DATA).parent_path().parent_path().parent_path() / "assets");
    engine::Assets::Clear();
    // A table whose asset fails to load keeps its former records, so a manager left by another
    // suite could hide a failure. Destroying it makes the load start from empty tables.
    Korvane::Singleton<ConfigManager>::Destroy();
    // The capture must exist before Load runs. It ends with this function, which is why its lines
    // are copied to the heap.
    engine::LogCapture log;
    Korvane::Singleton<ConfigManager>::Instance()->Load();
    loadLines = new std::vector<engine::LogCapture::Line>(log.lines());
  }
  // The manager goes first, so later suites build a new one, and the asset cache is cleared after
  // the directory is switched back, so nothing cached from the shipped assets is left for them.
  static void TearDownTestSuite() {
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::Paths::SetAssetsDir(*previous);
    engine::Assets::Clear();
    delete previous;
    delete loadLines;
  }
  const ConfigManager& m() { return *Korvane::Singleton<ConfigManager>::Instance(); }

  static inline std::filesystem::path* previous = nullptr;
  static inline std::vector<engine::LogCapture::Line>* loadLines = nullptr;
};

TEST_F(ShippedConfig, EveryTableLoadsCleanlyAndHoldsRows) {
  // A logged line of any level counts as a failure here, not just errors.
  for (const auto& line : *loadLines) ADD_FAILURE() << line.text;
  const std::pair<const char*, int> lengths[] = {
      {"Shop", m().Shop().Length()},           {"VehicleSort", m().VehicleSort().Length()},
      {"Prop", m().Prop().Length()},           {"Gift", m().Gift().Length()},
      {"Task", m().Task().Length()},           {"GarageReward", m().GarageReward().Length()},
      {"GaragePaging", m().GaragePaging().Length()}, {"BaseData", m().BaseData().Length()},
      {"Achievement", m().Achievement().Length()}, {"BonusPool", m().BonusPool().Length()},
      {"Vehicle", m().Vehicle().Length()},     {"GoogleplayTask", m().GoogleplayTask().Length()},
  };
  for (auto [name, n] : lengths) EXPECT_GT(n, 0) << name;
}

TEST_F(ShippedConfig, CarsSitOnPagesInRisingPriceOrderWithTheDefaultCarFirst) {
  const auto& cars = m().VehicleSort().All();
  ASSERT_GE(cars.size(), 9u);
  EXPECT_EQ(cars.front()->Id(), AppConst::DEFAULT_CAR_ID);
  EXPECT_EQ(cars.front()->Chip(), 0);
  ASSERT_GE(m().GaragePaging().Length(), 3);
  EXPECT_EQ(m().GaragePaging().All().front()->AddNum(), 0);
  // Together with the checks above, this puts the free default car on a page that needs no cars to
  // open.
  EXPECT_EQ(cars.front()->Type(), m().GaragePaging().All().front()->Id());
  // Starting at -1 lets the first page pass the strict comparison with its AddNum of 0.
  int lastNeed = -1;
  for (const auto& page : m().GaragePaging().All()) {
    EXPECT_GT(page->AddNum(), lastNeed) << "page " << page->Id();
    // AddNum is compared with the number of cars: with 9 cars, a page asking for 10 would stay
    // shut.
    EXPECT_LE(page->AddNum(), m().VehicleSort().Length()) << "page " << page->Id() << " can never open";
    lastNeed = page->AddNum();
  }
  std::map<int, int> perPage;
  // As with the pages, -1 admits the first car's price of 0. After it, each price must be strictly
  // higher, so two cars can't cost the same.
  int lastPrice = -1;
  for (const auto& car : cars) {
    SCOPED_TRACE("car " + std::to_string(car->Id()));
    EXPECT_NE(m().GaragePaging().Query(car->Type()), nullptr);
    ++perPage[car->Type()];
    EXPECT_GT(car->Chip(), lastPrice);
    lastPrice = car->Chip();
    EXPECT_FALSE(car->ModelName().empty());
    EXPECT_FALSE(car->Icon().empty());
    ASSERT_EQ(car->TaskId().size(), 3u);
    // The link is checked from the car's side here: each listed achievement must exist and name
    // this same car. AchievementsCanBeWonByTheirCar checks the other direction.
    for (int id : car->TaskId()) {
      auto goal = m().Achievement().Query(id);
      ASSERT_NE(goal, nullptr) << "achievement " << id;
      EXPECT_EQ(goal->VehicleId(), car->Id()) << "achievement " << id;
    }
  }
  for (auto [page, n] : perPage) EXPECT_LE(n, 3) << "page " << page;
  // Each car's Type was found among the pages above, so equal counts mean that no page is without
  // a car.
  EXPECT_EQ(perPage.size(), static_cast<size_t>(m().GaragePaging().Length()));
}

TEST_F(ShippedConfig, EachCarHasOneToFourSkinsStartingWithItsOwnId) {
  // Slots taken so far, keyed by the car id that the skin's Sort gives.
  std::map<int, std::set<int>> slots;
  const std::regex colour("#[0-9A-Fa-f]{6}");
  for (const auto& skin : m().Vehicle().All()) {
    SCOPED_TRACE("skin " + std::to_string(skin->Id()));
    ASSERT_NE(m().VehicleSort().Query(skin->Sort()), nullptr);
    // A skin id differs from its car id in the last digit only: skin 100013 and car 100010 both
    // give 10001.
    EXPECT_EQ(skin->Id() / 10, skin->Sort() / 10);
    EXPECT_LE(skin->Slot(), 3);
    // The second member of insert's result is false when the slot is already in the set, which
    // catches two skins of a car sharing a slot.
    EXPECT_TRUE(slots[skin->Sort()].insert(skin->Slot()).second) << "slot taken twice";
    // regex_match needs the whole text to fit, so "#E8463A" passes while a seventh digit or a
    // missing # fails.
    EXPECT_TRUE(std::regex_match(skin->Color(), colour)) << skin->Color();
    EXPECT_FALSE(skin->Tex().empty());
  }
  for (const auto& car : m().VehicleSort().All()) {
    SCOPED_TRACE("car " + std::to_string(car->Id()));
    // Asserted before the lookup below, because operator[] would quietly add an empty set for a
    // car without skins, and that would pass the size limit.
    ASSERT_TRUE(slots.contains(car->Id()));
    EXPECT_LE(slots[car->Id()].size(), 4u);
    EXPECT_NE(m().Vehicle().Query(car->Id()), nullptr) << "no first skin";
  }
}

TEST_F(ShippedConfig, AchievementsCanBeWonByTheirCar) {
  std::map<int, int> skinCount;
  for (const auto& skin : m().Vehicle().All()) ++skinCount[skin->Sort()];
  int cups = 0;
  for (const auto& goal : m().Achievement().All()) {
    SCOPED_TRACE("achievement " + std::to_string(goal->Id()));
    auto car = m().VehicleSort().Query(goal->VehicleId());
    ASSERT_NE(car, nullptr);
    // The reverse link: the car that the achievement names must list it among its own three.
    EXPECT_NE(std::find(car->TaskId().begin(), car->TaskId().end(), goal->Id()), car->TaskId().end());
    EXPECT_GE(goal->Type(), 101);
    EXPECT_LE(goal->Type(), 108);
    EXPECT_GE(goal->Value(), 1);
    EXPECT_GE(goal->Cup(), 1);
    // A car with one skin never completes its skins.
    if (goal->Type() == 108) {
      // operator[] yields 0 for a car with no skins, so that case fails here as well.
      EXPECT_GE(skinCount[goal->VehicleId()], 2);
    }
    // The sum over all achievements is the most cups a player can earn from them, and it bounds
    // the garage rewards below.
    cups += goal->Cup();
  }
  int lastCup = 0;
  for (const auto& reward : m().GarageReward().All()) {
    SCOPED_TRACE("garage reward " + std::to_string(reward->Id()));
    // Thresholds rise strictly from above 0, so no two rewards share a cup count and none is due
    // at the start.
    EXPECT_GT(reward->AddCup(), lastCup);
    EXPECT_LE(reward->AddCup(), cups);
    lastCup = reward->AddCup();
    EXPECT_TRUE(kRewardKinds.contains(reward->Item())) << reward->Item();
    EXPECT_GT(reward->Num(), 0);
  }
}

TEST_F(ShippedConfig, TasksFormChainsForEveryTaskType) {
  std::set<int> types;
  for (const auto& task : m().Task().All()) {
    SCOPED_TRACE("task " + std::to_string(task->Id()));
    types.insert(task->Type());
    EXPECT_TRUE(kRewardKinds.contains(task->ItemId())) << task->ItemId();
    EXPECT_GT(task->Num(), 0);
    EXPECT_GT(task->Value(), 0);
    // A PrevTaskId of 0 or less marks the head of a chain. Otherwise both tasks must point at each
    // other, share a type, and the later one must ask for a higher value.
    if (task->PrevTaskId() > 0) {
      auto prev = m().Task().Query(task->PrevTaskId());
      ASSERT_NE(prev, nullptr);
      EXPECT_EQ(prev->NextTaskId(), task->Id());
      EXPECT_EQ(prev->Type(), task->Type());
      EXPECT_LT(prev->Value(), task->Value());
    }
    // Checks the link forwards too, since a task could name a successor that doesn't name it back.
    if (task->NextTaskId() > 0) {
      auto next = m().Task().Query(task->NextTaskId());
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->PrevTaskId(), task->Id());
    }
    // Following the predecessors ends at a task without one.
    std::set<int> seen;
    // A failed Query gives null and ends the walk. A cycle would never end it, so the assertion
    // stops at the first id met twice.
    for (auto t = task; t && t->PrevTaskId() > 0; t = m().Task().Query(t->PrevTaskId()))
      ASSERT_TRUE(seen.insert(t->Id()).second) << "a cycle of predecessors";
  }
  // Equality works both ways: an unknown type fails, and so does a type without tasks.
  EXPECT_EQ(types, (std::set<int>{201, 202, 203, 204, 205, 206, 207, 208, 209}));
  const int maxCars = m().VehicleSort().Length();
  // Tasks of type 209 are measured against the number of cars, so their value can't exceed the
  // rows of VehicleSort.
  for (const auto& task : m().Task().QueryArray([](const ConfigTaskItem& t) { return t.Type() == 209; }))
    EXPECT_LE(task->Value(), maxCars) << "task " << task->Id() << " needs more cars than exist";
}

TEST_F(ShippedConfig, ShopPropsPrizesAndServiceAchievementsUseTheSevenRewardKinds) {
  std::set<int> propIds;
  for (const auto& p : m().Prop().All()) propIds.insert(p->Id());
  EXPECT_EQ(propIds, kRewardKinds);
  EXPECT_EQ(m().Prop().Query(201)->Name(), 1000201);
  EXPECT_EQ(m().Prop().Query(202)->Name(), 1000202);
  EXPECT_EQ(m().Prop().Query(203)->Name(), 1000203);
  for (int id : {201, 202, 203}) EXPECT_GT(m().Prop().Query(id)->Cost(), 0) << id;

  std::set<int> currencies;
  std::set<std::string> keys;
  for (const auto& offer : m().Shop().All()) {
    SCOPED_TRACE("offer " + std::to_string(offer->Id()));
    currencies.insert(offer->CurrencyType());
    // The insertion fails on a repeated key, so one line checks that keys are unique and not
    // empty.
    EXPECT_TRUE(keys.insert(offer->Key()).second && !offer->Key().empty());
    EXPECT_GT(offer->Price(), 0.0f);
    EXPECT_GT(offer->Num(), 0);
    if (offer->CurrencyType() == 1) {
      EXPECT_EQ(offer->GiveItem(), 101);
    }
    if (offer->CurrencyType() == 2) {
      EXPECT_TRUE(offer->GiveItem() == 102 || offer->GiveItem() == 104);
    }
  }
  // Both currencies must be in use, and no third one may appear without its own rule in the loop
  // above.
  EXPECT_EQ(currencies, (std::set<int>{1, 2}));

  const auto& prizes = m().BonusPool().All();
  for (const auto& prize : prizes) {
    EXPECT_TRUE(kRewardKinds.contains(prize->Prop())) << "prize " << prize->Id();
    // The smallest of the three weights is tested, so a single negative one is enough to fail the
    // prize.
    EXPECT_GE(std::min({prize->GeneralBox(), prize->ExquisiteBox(), prize->LuckBox()}), 0) << "prize " << prize->Id();
  }
  EXPECT_FALSE(ConfigBonusPoolItem::PoolOf(prizes, &ConfigBonusPoolItem::GeneralBox).empty());
  EXPECT_FALSE(ConfigBonusPoolItem::PoolOf(prizes, &ConfigBonusPoolItem::ExquisiteBox).empty());
  // This pool needs six prizes or more, while the other two only have to hold something.
  EXPECT_GE(ConfigBonusPoolItem::PoolOf(prizes, &ConfigBonusPoolItem::LuckBox).size(), 6u);

  // Asserted rather than expected, because the next line dereferences the result.
  ASSERT_NE(m().BaseData().Query(109), nullptr);
  EXPECT_GT(m().BaseData().Query(109)->Value(), 0);

  std::set<int> serviceTypes;
  std::set<std::string> serviceKeys;
  for (const auto& a : m().GoogleplayTask().All()) {
    serviceTypes.insert(a->Type());
    EXPECT_TRUE(serviceKeys.insert(a->GoogleKey()).second && !a->GoogleKey().empty()) << a->Id();
  }
  EXPECT_EQ(serviceTypes, (std::set<int>{202, 208, 209}));
}

/// Every localized text key the configuration uses.
std::set<int> TextKeys(const ConfigManager& m) {
  std::set<int> keys;
  for (const auto& c : m.VehicleSort().All()) keys.insert(c->NameId());
  for (const auto& a : m.Achievement().All()) keys.insert(a->Desc());
  for (const auto& t : m.Task().All()) keys.insert({t->Title(), t->Desc()});
  for (const auto& p : m.Prop().All()) keys.insert({p->Name(), p->Desc()});
  for (const auto& s : m.Shop().All()) keys.insert(s->Desc());
  for (const auto& g : m.Gift().All()) keys.insert({g->Name(), g->Des()});
  // Key 0 is dropped, so a record without a text needs no locale entry. Cells that are absent or
  // unreadable also read as 0.
  keys.erase(0);
  return keys;
}

TEST_F(ShippedConfig, EveryTextKeyExistsInEveryLocale) {
  const auto dir = engine::Paths::AssetsDir() / "Localization";
  const char* locales[] = {"en-US", "zh-CN", "zh-TW", "ar-SA", "ja-JP"};
  // en-US.json decides for all locales: without it the test is skipped, but once it exists the
  // other four files must be there as well.
  if (!std::filesystem::exists(dir / "en-US.json"))
    GTEST_SKIP() << "no locale assets yet; the configuration uses " << TextKeys(m()).size() << " text keys";
  for (const char* locale : locales) {
    SCOPED_TRACE(locale);
    std::ifstream in(dir / (std::string(locale) + ".json"));
    ASSERT_TRUE(in) << "missing locale asset";
    // With the last argument false, malformed JSON yields a discarded value instead of an
    // exception, and the is_object check below rejects it.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    // JSON member names are texts, so the numeric key is converted before the lookup.
    for (int key : TextKeys(m())) EXPECT_TRUE(doc.contains(std::to_string(key))) << "text key " << key;
  }
}

}  // namespace
