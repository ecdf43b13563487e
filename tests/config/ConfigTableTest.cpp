/*
 * Tests how JSON tables become typed records, from single cells up to the whole ConfigManager. The
 * ConfigRow tests read cells from parsed text alone. The ConfigAssetsTest tests write small tables
 * into a temporary asset directory, load them through the manager and query the records. They pin
 * down what happens on repeated ids, missing or malformed files, reloads and stepwise loading. The
 * manager and the asset cache are global, so the fixture resets both around each test, and each
 * file change clears the cache before the next load.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/config/ConfigManager.h"
#include "tests/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

ConfigNode Parse(const char* text) { return ConfigNode::parse(text); }

// Int cuts towards zero, so -3.9 gives -3, and it accepts a text only if all of it is a number,
// spaces aside: " 42 " gives 42 but "4x" gives 0. Booleans, null and arrays give 0. Text keeps the
// JSON spelling, except that null becomes empty. 2147483648.0 is one past the largest int and is
// held at 2147483647. Cell 40 lies past the row's end and reads as 0 or empty.
TEST(ConfigRow, CellsFollowTheReadingRules) {
  ConfigNode row = Parse(R"([7, "12", 3.9, -3.9, " 42 ", "4x", true, null, [1], 99.9, "text", 2147483648.0])");
  ConfigRow r(row);
  struct Case {
    size_t cell;
    int asInt;
    const char* asText;
  };
  const Case cases[] = {
      {0, 7, "7"},      {1, 12, "12"},     {2, 3, "3.9"},        {3, -3, "-3.9"}, {4, 42, " 42 "},
      {5, 0, "4x"},     {6, 0, "true"},    {7, 0, ""},           {8, 0, "[1]"},   {9, 99, "99.9"},
      {10, 0, "text"},  {11, 2147483647, "2147483648.0"},         {40, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.Int(c.cell), c.asInt) << c.cell;
    EXPECT_EQ(r.Text(c.cell), c.asText) << c.cell;
  }
  EXPECT_FLOAT_EQ(r.Float(9), 99.9f);
  // Cell 1 is the text "12", so Float converts numeric texts just as Int does.
  EXPECT_FLOAT_EQ(r.Float(1), 12.0f);
  // A row that is not an array has no cells: its record lands under id 0.
  ConfigNode notARow = Parse(R"({"id": 5})");
  EXPECT_EQ(ConfigRow(notARow).Int(0), 0);
}

// Elements follow the rules of Int, so "300012" is converted and 3.7 becomes 3. The text "[4,5]"
// is parsed as a list of its own. A text that holds no list, a bare number and a cell past the end
// all give an empty list.
TEST(ConfigRow, IntListsFromArraysOrTextsHoldingThem) {
  ConfigNode row = Parse(R"([1, [300011, "300012", 3.7], "[4,5]", "nope", 6])");
  ConfigRow r(row);
  EXPECT_EQ(r.IntList(1), (std::vector<int>{300011, 300012, 3}));
  EXPECT_EQ(r.IntList(2), (std::vector<int>{4, 5}));
  EXPECT_TRUE(r.IntList(3).empty());
  EXPECT_TRUE(r.IntList(4).empty());
  EXPECT_TRUE(r.IntList(9).empty());
}

// Every table starts with a valid file, so a test writes only the tables it is about and the
// others load without logging. Destroying the manager before and after keeps records from passing
// between tests.
class ConfigAssetsTest : public ::testing::Test {
 protected:
  ConfigAssetsTest() {
    previous = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(dir.path());
    std::filesystem::create_directories(dir.path() / "Config");
    engine::Assets::Clear();
    // One record with id 1 and no further cells, so a table that a test leaves alone has length 1
    // after loading.
    for (const auto& name : ConfigManager::TableNames()) Write(name, "[[1]]");
    Korvane::Singleton<ConfigManager>::Destroy();
  }
  ~ConfigAssetsTest() override {
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::Paths::SetAssetsDir(previous);
    engine::Assets::Clear();
  }
  // Replaces the table's file. The asset cache is cleared so that the next load sees the new text;
  // records already loaded stay until then.
  void Write(const std::string& name, const std::string& text) {
    storage_testing::WriteBytes(dir.path() / "Config" / (name + ".json"), text);
    engine::Assets::Clear();
  }
  void Remove(const std::string& name) {
    std::filesystem::remove(dir.path() / "Config" / (name + ".json"));
    engine::Assets::Clear();
  }
  ConfigManager& manager() { return *Korvane::Singleton<ConfigManager>::Instance(); }

  storage_testing::TempDir dir;
  std::filesystem::path previous;
};

// Nothing is loaded in this test, so the lengths show that the tables can be queried before any
// load. The order of names matters because LoadAsync steps through the tables in the same order.
TEST_F(ConfigAssetsTest, TablesExistEmptyAndLoadInTheListedOrder) {
  EXPECT_EQ(manager().Shop().Length(), 0);
  EXPECT_EQ(manager().GoogleplayTask().Length(), 0);
  EXPECT_EQ(ConfigManager::TableNames(),
            (std::vector<std::string>{"Shop", "VehicleSort", "Prop", "Gift", "Task", "GarageReward", "GaragePaging",
                                      "BaseData", "Achievement", "BonusPool", "Vehicle", "GoogleplayTask"}));
}

TEST_F(ConfigAssetsTest, RepeatedIdsKeepTheirFirstPlaceWithTheLaterValues) {
  // Id 3 comes twice: four rows give three records, with 3 still in front but holding 9 from the
  // last row. The text "12" is read as a number.
  Write("GaragePaging", R"([[3, 0], [7, "12"], [5, 1], [3, 9]])");
  manager().Load();
  const auto& pages = manager().GaragePaging();
  ASSERT_EQ(pages.Length(), 3);
  std::vector<int> order;
  for (const auto& p : pages.All()) order.push_back(p->Id());
  EXPECT_EQ(order, (std::vector<int>{3, 7, 5}));
  EXPECT_EQ(pages.Query(3)->AddNum(), 9);
  EXPECT_EQ(pages.Query(7)->AddNum(), 12);
  EXPECT_EQ(pages.Query(4), nullptr);
  // After loading, the values are 9, 12 and 1 for ids 3, 7 and 5, so only page 5 matches.
  EXPECT_EQ(pages.Query([](const ConfigGaragePagingItem& p) { return p.AddNum() == 1; })->Id(), 5);
  EXPECT_EQ(pages.Query([](const ConfigGaragePagingItem&) { return false; }), nullptr);
  auto none = pages.QueryArray([](const ConfigGaragePagingItem& p) { return p.AddNum() > 100; });
  EXPECT_TRUE(none.empty());
  auto some = pages.QueryArray([](const ConfigGaragePagingItem& p) { return p.AddNum() >= 1; });
  ASSERT_EQ(some.size(), 3u);
  // All three pages match, and QueryArray returns them in table order, which puts id 5 last.
  EXPECT_EQ(some[2]->Id(), 5);
}

TEST_F(ConfigAssetsTest, AnObjectAtTheTopGivesItsMemberValuesInTheirOrder) {
  // The member names are deliberately unsorted: ordering by name would give 5, 7, 109 instead of
  // the written order.
  Write("BaseData", R"({"z": [109, 300], "a": [5, 1], "m": [7, 2]})");
  manager().Load();
  std::vector<int> order;
  for (const auto& b : manager().BaseData().All()) order.push_back(b->Id());
  EXPECT_EQ(order, (std::vector<int>{109, 5, 7}));
}

TEST_F(ConfigAssetsTest, AMissingAssetLogsOnceAndKeepsThatTableWhileTheOthersLoad) {
  Write("Gift", R"([[1, 7001, 1005001, 1, 0, 1005101, "x"]])");
  Write("Shop", R"([[1, "a", 2, 99.9, 102, 5, "Icon", 1004005]])");
  manager().Load();
  ASSERT_EQ(manager().Gift().Length(), 1);
  // Gift was loaded once before its file is removed, so there is an earlier record that the second
  // load must leave in place.
  Remove("Gift");
  Write("Shop", R"([[1, "a", 2, 99.9, 102, 5, "Icon", 1004005], [2, "b", 1, 0.99, 101, 100, "Icon", 0]])");
  // Created after the first load, so the single line it holds belongs to the second one.
  LogCapture log;
  manager().Load();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text, "未找到'Gift'配置文件");
  EXPECT_EQ(manager().Gift().Length(), 1);  // the previous records stay
  EXPECT_EQ(manager().Shop().Length(), 2);
  // Prop still has the fixture's one-row file, which shows that tables after the missing one are
  // loaded too.
  EXPECT_EQ(manager().Prop().Length(), 1);
}

TEST_F(ConfigAssetsTest, ABrokenAssetNamesTheFileAndWhereAndKeepsTheTable) {
  Write("Task", R"([[201001, 201]])");
  manager().Load();
  Write("Task", "[[201001, 201],\n [201002 201]]");
  LogCapture log;
  manager().Load();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("Task.json: line 2"), std::string::npos) << log.lines()[0].text;
  EXPECT_EQ(manager().Task().Length(), 1);
  // A bare number is valid JSON but neither an array nor an object. It is treated like a malformed
  // file: one logged line, and the table keeps its record.
  Write("Task", R"(42)");
  log.Clear();
  manager().Load();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(manager().Task().Length(), 1);
}

// A reload puts new records in the table instead of writing into the old ones. Code that holds fee
// goes on reading 300 and must query again to see 450.
TEST_F(ConfigAssetsTest, ARecordHeldAcrossAReloadStaysAsItWas) {
  Write("BaseData", "[[109, 300]]");
  manager().Load();
  auto fee = manager().BaseData().Query(109);
  Write("BaseData", "[[109, 450]]");
  manager().Load();
  EXPECT_EQ(fee->Value(), 300);
  EXPECT_EQ(manager().BaseData().Query(109)->Value(), 450);
}

TEST_F(ConfigAssetsTest, ARequestLoadsOneTablePerStep) {
  Write("Shop", R"([[1], [2]])");
  Write("VehicleSort", R"([[100010], [100020], [100030]])");
  // Creating the request loads nothing. Each MoveNext loads one table, after which Current gives
  // its name, and it returns false once the list is used up.
  ConfigRequest request = manager().LoadAsync();
  EXPECT_EQ(manager().Shop().Length(), 0);
  ASSERT_TRUE(request.MoveNext());
  EXPECT_EQ(request.Current(), "Shop");
  EXPECT_EQ(manager().Shop().Length(), 2);
  EXPECT_EQ(manager().VehicleSort().Length(), 0);
  // The first step is already taken, so its name is added by hand before the loop collects the
  // rest.
  std::vector<std::string> names{request.Current()};
  while (request.MoveNext()) names.push_back(request.Current());
  EXPECT_EQ(names, ConfigManager::TableNames());
  EXPECT_EQ(manager().VehicleSort().Length(), 3);
  EXPECT_FALSE(request.MoveNext());
  // Reset takes the request back to the first table, so a finished request can be run again.
  request.Reset();
  EXPECT_TRUE(request.MoveNext());
  EXPECT_EQ(request.Current(), "Shop");
}

// Fixes which cell feeds which getter. The Task row, for example, has a different value in each
// cell, so two swapped cells would show. A change to a table's column order has to be matched
// here.
TEST_F(ConfigAssetsTest, RecordsReadTheirCellsInOrder) {
  Write("Task", R"([[201002, 201, 201001, 201003, 5, "Icon/Task/LoginGame", 103, 100, 1003201, 61]])");
  Write("VehicleSort", R"([[100020, 1, 150, 1001002, [300021, 300022, 300023], "Car100020", "Icon100020"]])");
  Write("Vehicle", R"([[100013, 100010, "Car100010_3", "#E8463A"]])");
  Write("Prop", R"([[202, 1000202, 1000402, 30, 999999, 1, 200, 7, "Icon/DoubleCoin"]])");
  Write("Shop", R"([[5, "crossway.oil.5", 2, 99.9, 102, 5, "Icon/Shop/Oil1", 1004005]])");
  Write("BonusPool", R"([[800001, 201, 2, "Icon/CoinMagnet", 1, 2, 3]])");
  Write("Achievement", R"([[300011, 106, 100010, 5, 2, 1002106]])");
  Write("GarageReward", R"([[500001, 3, 101, 500, "Icon/Coin"]])");
  Write("GoogleplayTask", R"([[1, 208, 10, "crossway.achievement.level_10"]])");
  Write("Gift", R"([[1, 7001, 1005001, 1, 300, 1005101, "101:1000"]])");
  manager().Load();
  const auto& m = manager();
  auto t = m.Task().Query(201002);
  EXPECT_EQ((std::vector<int>{t->Type(), t->PrevTaskId(), t->NextTaskId(), t->Value(), t->ItemId(), t->Num(),
                              t->Title(), t->Desc()}),
            (std::vector<int>{201, 201001, 201003, 5, 103, 100, 1003201, 61}));
  EXPECT_EQ(t->Tex(), "Icon/Task/LoginGame");
  auto car = m.VehicleSort().Query(100020);
  EXPECT_EQ((std::vector<int>{car->Type(), car->Chip(), car->NameId()}), (std::vector<int>{1, 150, 1001002}));
  EXPECT_EQ(car->TaskId(), (std::vector<int>{300021, 300022, 300023}));
  EXPECT_EQ(car->ModelName(), "Car100020");
  EXPECT_EQ(car->Icon(), "Icon100020");
  auto skin = m.Vehicle().Query(100013);
  EXPECT_EQ(skin->Sort(), 100010);
  // The row has no cell for the slot. The expected 3 agrees with the last digit of the id 100013.
  EXPECT_EQ(skin->Slot(), 3);
  EXPECT_EQ(skin->Tex(), "Car100010_3");
  EXPECT_EQ(skin->Color(), "#E8463A");
  auto prop = m.Prop().Query(202);
  EXPECT_EQ((std::vector<int>{prop->Name(), prop->Desc(), prop->Value(), prop->Limit(), prop->StoreSwitch(),
                              prop->Cost(), prop->Money()}),
            (std::vector<int>{1000202, 1000402, 30, 999999, 1, 200, 7}));
  EXPECT_EQ(prop->Tex(), "Icon/DoubleCoin");
  auto shop = m.Shop().Query(5);
  EXPECT_EQ(shop->Key(), "crossway.oil.5");
  EXPECT_EQ(shop->CurrencyType(), 2);
  EXPECT_FLOAT_EQ(shop->Price(), 99.9f);
  // No cell holds this either: the price 99.9 is cut to 99, not rounded to 100.
  EXPECT_EQ(shop->GoldPrice(), 99);
  EXPECT_EQ((std::vector<int>{shop->GiveItem(), shop->Num(), shop->Desc()}), (std::vector<int>{102, 5, 1004005}));
  EXPECT_EQ(shop->Picture(), "Icon/Shop/Oil1");
  auto prize = m.BonusPool().Query(800001);
  EXPECT_EQ((std::vector<int>{prize->Prop(), prize->Num(), prize->GeneralBox(), prize->ExquisiteBox(), prize->LuckBox()}),
            (std::vector<int>{201, 2, 1, 2, 3}));
  EXPECT_EQ(prize->Tex(), "Icon/CoinMagnet");
  auto goal = m.Achievement().Query(300011);
  EXPECT_EQ((std::vector<int>{goal->Type(), goal->VehicleId(), goal->Value(), goal->Cup(), goal->Desc()}),
            (std::vector<int>{106, 100010, 5, 2, 1002106}));
  auto reward = m.GarageReward().Query(500001);
  EXPECT_EQ((std::vector<int>{reward->AddCup(), reward->Item(), reward->Num()}), (std::vector<int>{3, 101, 500}));
  EXPECT_EQ(reward->Tex(), "Icon/Coin");
  auto service = m.GoogleplayTask().Query(1);
  EXPECT_EQ(service->Type(), 208);
  EXPECT_EQ(service->Value(), 10);
  EXPECT_EQ(service->GoogleKey(), "crossway.achievement.level_10");
  auto gift = m.Gift().Query(1);
  EXPECT_EQ((std::vector<int>{gift->GiftId(), gift->Name(), gift->Type(), gift->Price2(), gift->Des()}),
            (std::vector<int>{7001, 1005001, 1, 300, 1005101}));
  EXPECT_EQ(gift->Related(), "101:1000");
}

// The last three cells of a row are its weights for the general, exquisite and luck boxes. In the
// general box they are 1, 0, 3 and 6, which sum to 10, so ids 1, 3 and 4 are expected in 10, 30
// and 60 percent of the draws.
TEST_F(ConfigAssetsTest, ChestDrawsFollowTheWeights) {
  Write("BonusPool", R"([[1, 101, 1, "", 1, 0, 0], [2, 101, 1, "", 0, 5, 0], [3, 102, 1, "", 3, 0, 0],
                         [4, 103, 1, "", 6, 0, 0]])");
  manager().Load();
  // The fixed seed makes the draws the same on each run. Even for another seed the tolerance is
  // wide: at 20000 draws the standard deviation is at most about 0.0035, against 0.015 allowed.
  engine::Random::InitState(99);
  std::map<int, int> counts;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i)
    ++counts[ConfigBonusPoolItem::DrawByWeight(manager().BonusPool().All(), &ConfigBonusPoolItem::GeneralBox)->Id()];
  // Uses count because operator[] would add the missing id.
  EXPECT_EQ(counts.count(2), 0u);  // weight 0: not in this chest
  EXPECT_NEAR(counts[1] / double(draws), 0.10, 0.015);
  EXPECT_NEAR(counts[3] / double(draws), 0.30, 0.015);
  EXPECT_NEAR(counts[4] / double(draws), 0.60, 0.015);
  // Only row 2 has a weight for this box, so the draw can't give anything else. For the luck box
  // all weights are 0, and the draw returns null, which callers must expect.
  EXPECT_EQ(ConfigBonusPoolItem::DrawByWeight(manager().BonusPool().All(), &ConfigBonusPoolItem::ExquisiteBox)->Id(), 2);
  EXPECT_EQ(ConfigBonusPoolItem::DrawByWeight(manager().BonusPool().All(), &ConfigBonusPoolItem::LuckBox), nullptr);
}

// 1e400 is too large for a double, and the second text nests 5000 arrays. Both must end in a null
// node and exactly one error naming the file, not in an exception or a stack overflow. The loader
// is called directly, since Hostile is not among the manager's tables.
TEST_F(ConfigAssetsTest, HostileTablesAreOneLineNamingTheFileAndReadNothing) {
  const std::pair<const char*, std::string> cases[] = {
      {"a number beyond range", "[[1, 1e400]]"},
      {"deep nesting", "[[1, " + std::string(5000, '[') + std::string(5000, ']') + "]]"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    Write("Hostile", text);
    LogCapture log;
    EXPECT_EQ(ConfigManager::GetJsonNodeFromFile("Hostile"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].text.find("Hostile.json"), std::string::npos) << log.lines()[0].text;
  }
  // Cells past the float range clamp instead of overflowing the cast.
  ConfigNode row = Parse("[1e300, -1e300]");
  // 1e300 fits a double, so the row itself parses; the limit applies only when the cell is read as
  // a float, whose largest value is about 3.4e38.
  EXPECT_FLOAT_EQ(ConfigRow(row).Float(0), std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(ConfigRow(row).Float(1), -std::numeric_limits<float>::max());
}

}  // namespace
