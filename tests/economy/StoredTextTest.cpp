/*
 * Feeds damaged text to the garage, task and achievement managers and checks that the player's
 * data is not thrown away. A manager that cannot read its entry starts empty, logs once and leaves
 * the stored text alone until there is something new to save. At that moment the old text is
 * copied to a backup key and the new value replaces it. One table drives the same sequence for
 * five keys, and two further tests cover the garage on its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/StoredJsonText.h"
#include "game/economy/TaskManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class UnreadableText : public EconomyTest {};

// The test calls isEmpty after loading, then withoutGain, restarts, and calls gain last. Lambdas
// look the managers up again on each call because the restart lies between them.
struct Case {
  const char* key;
  const char* stored;
  std::function<bool()> isEmpty;      // after loading
  std::function<void()> withoutGain;  // must leave the stored text alone
  std::function<void()> gain;
  const char* afterGain;
};

TaskManager* Tasks() { return TaskManager::Instance(); }
AchievementManager* Achieve() { return AchievementManager::Instance(); }

// The texts are either cut off, such as the garage list without its closing bracket, or complete
// JSON of the wrong shape, such as an array where the task counters need an object.
const Case kCases[] = {
    {CarManager::STORAGE_CAR_DATA, R"([{"id":100020,"skin":[100020]})",
     [] { return CarManager::Instance()->CurCarCount() == 1 && CarManager::Instance()->HasCar(100010); },
     [] { CarManager::Instance()->setCurCarSkinID(100010); }, [] { CarManager::Instance()->AddCar(100030); },
     R"([{"id":100010,"skin":[100010]},{"id":100030,"skin":[100030]}])"},
    {TaskManager::STORAGE_TASK, R"(["LoginGame",3])", [] { return Tasks()->TasksJson() == "{}"; },
     [] { Tasks()->RecordLogin(); }, [] { Tasks()->Collect(TaskType::PassBy, 1); },
     R"({"PassBy":1})"},  // the day counted before the restart was never written
    {TaskManager::STORAGE_COMPLETED_TASK, "[201001,", [] { return Tasks()->CompletedTasksJson() == "[]"; },
     [] { Tasks()->Collect(TaskType::PassBy, 1); },
     [] {
       // The one PassBy counted in withoutGain was saved under the task key and survives the
       // restart, so two more make the 3 with which task 205001 can be claimed.
       Tasks()->Collect(TaskType::PassBy, 2);
       Tasks()->GetReward(205001);
     },
     "[205001]"},
    {AchievementManager::STORAGE_ACHIEVEMENT, R"({"c":100010,"a":{"PlayLevel":1}})",
     [] { return Achieve()->AchievementsJson() == "[]"; }, [] {},
     [] { Achieve()->Collect(100010, AchievementType::Smashup, 1); }, R"([{"c":100010,"a":{"Smashup":1}}])"},
    {AchievementManager::STORAGE_GARAGE_REWARD, "500001", [] { return Achieve()->GarageRewardJson() == "[]"; },
     [] { Achieve()->Collect(100010, AchievementType::PlayLevel, 2); },
     [] {
       Achieve()->Collect(100010, AchievementType::MagnetCoin, 1);
       Achieve()->GetReward(500001);
     },
     "[500001]"},
};

TEST_F(UnreadableText, StartsEmptyLogsOnceAndKeepsTheTextUntilSomethingIsGained) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    Restart();
    // Removes what the previous case left behind, including its backup entry, which Restart alone
    // would keep.
    PlayerPrefsManager::DeleteAll();
    // Not a new player: a new garage would count its car, a gain for the tasks.
    PlayerPrefsManager::SaveEncryptedString(CarManager::STORAGE_CAR_DATA, R"([{"id":100010,"skin":[100010]}])");
    // For the garage case this replaces the readable garage saved just above. The other cases keep
    // it.
    PlayerPrefsManager::SaveEncryptedString(c.key, c.stored);
    const std::string backup = std::string(c.key) + StoredJsonText::kUnreadableSuffix;
    {
      // The managers load on their first Instance call, so the capture has to be in place before
      // the three lines below.
      LogCapture log;
      CarManager::Instance();
      Tasks();
      Achieve();
      EXPECT_EQ(log.Count(LogLevel::Warning), 1);
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, c.key));
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_TRUE(c.isEmpty());
    c.withoutGain();
    EXPECT_EQ(Raw(c.key), c.stored);
    Restart();
    EXPECT_EQ(Raw(c.key), c.stored) << "a restart does not write it either";
    c.gain();
    EXPECT_EQ(Raw(c.key), c.afterGain);
    EXPECT_EQ(Raw(backup), c.stored) << "the unreadable text is kept for a better reader";
  }
}

TEST_F(UnreadableText, AnUnreadableGarageIsNoNewPlayer) {
  PlayerPrefsManager::SaveEncryptedString(CarManager::STORAGE_CAR_DATA, "[{");
  // The id of the driven car is readable, but the garage that should contain it is not. The saved
  // 100030 must outlast the stand-by use of the default car.
  PlayerPrefsManager::SaveEncryptedInt(CarManager::STORAGE_CUR_CAR_ID, 100030);
  LogCapture log;
  CarManager* cars = CarManager::Instance();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(cars->CurCarID(), 100010) << "the default car is driven meanwhile";
  EXPECT_EQ(Raw(CarManager::STORAGE_CUR_CAR_ID), "100030");
  EXPECT_EQ(TaskManager::Instance()->GetTaskValue(TaskType::CarAmount), 0) << "not counted again";
}

TEST_F(UnreadableText, AnEntryThatDoesNotDecryptIsKeptAsWell) {
  const std::string platformKey = PlayerPrefsManager::enc().EncryptString(CarManager::STORAGE_CAR_DATA);
  // Written straight to the store under the encrypted key, bypassing the encryption, so the
  // failure comes before any JSON is parsed.
  store().SetString(platformKey, "not*base64");
  LogCapture log;
  CarManager* cars = CarManager::Instance();
  EXPECT_TRUE(cars->HasCar(100010));
  EXPECT_EQ(log.lines().size(), 1u) << "the store's own report only";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  Restart();
  EXPECT_EQ(store().GetString(platformKey), "not*base64");
  // Adding a car is the first gain, so this call moves the old entry to the backup key and writes
  // a new garage of the default car and 100020.
  ASSERT_TRUE(CarManager::Instance()->AddCar(100020));
  const std::string backupKey = PlayerPrefsManager::enc().EncryptString(std::string(CarManager::STORAGE_CAR_DATA) +
                                                                        StoredJsonText::kUnreadableSuffix);
  // The backup is compared as raw store content, since text that cannot be decrypted has to be
  // kept exactly as it was.
  EXPECT_EQ(store().GetString(backupKey), "not*base64");
  EXPECT_EQ(Raw(CarManager::STORAGE_CAR_DATA), R"([{"id":100010,"skin":[100010]},{"id":100020,"skin":[100020]}])");
}

}  // namespace
