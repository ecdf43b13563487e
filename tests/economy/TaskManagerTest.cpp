/*
 * Follows the player's tasks from counting to claiming. Game events raise counters that are saved
 * as one JSON object, and a task whose counter reaches its target can be claimed once for a
 * reward. Claimed ids are saved in a separate list, which hides those tasks and opens their
 * successors. Tests act through the TaskManager instance and compare both the values in memory and
 * the saved text, restarting where a value has to survive. Login days, records and short number
 * texts are covered as well.
 */
#include <gtest/gtest.h>

#include "engine/scene/WallClock.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;
using economy_testing::kDay;
using economy_testing::kStart;

namespace {

class Tasks : public EconomyTest {
 protected:
  TaskManager* tasks() { return TaskManager::Instance(); }
  // Returns ids in display order, so one comparison checks both which tasks are shown and how they
  // are sorted.
  std::vector<int> ListedIds() {
    std::vector<int> ids;
    for (const auto& row : tasks()->GetTaskList()) ids.push_back(row.configItem->Id());
    return ids;
  }
  void Repeat(TaskType type, int times) {
    for (int i = 0; i < times; ++i) tasks()->Collect(type, 1);
  }
};

TEST_F(Tasks, LoginCountsOncePerLocalDayAndNotWhenTheClockGoesBack) {
  struct Step {
    int64_t at;
    int logins;
    const char* storedDate;
  };
  // A login counts when its day is later than the stored one. After the count on 6 March, turning
  // the clock back five days and then returning to 6 March adds nothing, as the stored date does
  // not move back.
  const Step steps[] = {
      {kStart, 1, "20240305"},                        // first start
      {kStart + 3600, 1, "20240305"},                 // same day
      {kStart + 11 * 3600 + 59 * 60, 1, "20240305"},  // 23:59 UTC
      {kStart + 12 * 3600, 2, "20240306"},            // midnight: a new day
      {kStart - 5 * kDay, 2, "20240306"},             // clock moved back
      {kStart + kDay + 1, 2, "20240306"},             // back to the counted day
      {kStart + 40 * kDay, 3, "20240414"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.storedDate);
    Restart(s.at);
    tasks()->RecordLogin();
    EXPECT_EQ(tasks()->GetTaskValue(TaskType::LoginGame), s.logins);
    EXPECT_EQ(Raw(TaskManager::STORAGE_LOGIN_DATE), s.storedDate);
  }
}

TEST_F(Tasks, TheLoginDayIsTheLocalOne) {
  // POSIX writes the offset with the opposite sign, so "JST-9" lies ahead of UTC. The second login
  // at 15:00 UTC is midnight on 6 March there, while a UTC date would still say 5 March.
  setenv("TZ", "JST-9", 1);  // UTC+9: 12:00 UTC is 21:00 there, 15:00 UTC the next day
  tzset();
  tasks()->RecordLogin();
  Restart(kStart + 3 * 3600);
  tasks()->RecordLogin();
  EXPECT_EQ(tasks()->GetTaskValue(TaskType::LoginGame), 2);
  EXPECT_EQ(Raw(TaskManager::STORAGE_LOGIN_DATE), "20240306");
}

TEST_F(Tasks, CountersAreStoredAsOneObjectInTheOrderFirstCounted) {
  // Level is recorded once with 12 and PassBy twice with 1, which shows a record and a running
  // count side by side in the same object.
  tasks()->RecordLogin();
  tasks()->RecordLevel(12);
  Repeat(TaskType::PassBy, 2);
  tasks()->RecordHighestScore(4500);
  const char* expected = R"({"LoginGame":1,"Level":12,"PassBy":2,"HighestScore":4500})";
  EXPECT_EQ(Raw(TaskManager::STORAGE_TASK), expected);
  Restart();
  EXPECT_EQ(tasks()->GetTaskValue(TaskType::Level), 12);
  EXPECT_EQ(tasks()->GetTaskValue(TaskType::Smashup), 0);
  EXPECT_EQ(tasks()->TasksJson(), expected) << "reading and writing again changes nothing";
}

TEST_F(Tasks, ReadingTakesOnlyTheNineNamesAndNumbers) {
  PlayerPrefsManager::SaveEncryptedString(
      TaskManager::STORAGE_TASK, R"({"Smashup":4,"Unknown":9,"Bogus":5,"Level":"7","PassBy":2.7,"CarAmount":1})");
  // PassBy loses its fraction, 2.7 becoming 2, and Level is dropped because its value is a string.
  // The unknown names disappear without spoiling the rest.
  EXPECT_EQ(tasks()->TasksJson(), R"({"Smashup":4,"PassBy":2,"CarAmount":1})");
}

TEST_F(Tasks, RecordsOnlyRiseAndOnlyANewHighScoreIsReported) {
  std::vector<int> reported;
  // The event is static and outlives the manager, and the handler refers to a local vector. It has
  // to be removed before the test returns.
  int id = TaskManager::onReportHighScore.Add([&](int s) { reported.push_back(s); });
  tasks()->RecordLevel(7);
  tasks()->RecordLevel(5);
  EXPECT_EQ(tasks()->GetTaskValue(TaskType::Level), 7);
  tasks()->RecordHighestScore(300);
  tasks()->RecordHighestScore(300);
  tasks()->RecordHighestScore(200);
  tasks()->RecordHighestScore(900);
  EXPECT_EQ(tasks()->GetTaskValue(TaskType::HighestScore), 900);
  EXPECT_EQ(reported, (std::vector<int>{300, 900}));
  TaskManager::onReportHighScore.Remove(id);
}

TEST_F(Tasks, TheChangeEventComesBeforeTheCountersAreWritten) {
  std::vector<std::optional<std::string>> seen;
  // A handler that reads storage sees the state before the change: nothing at the first count, and
  // 1 at the second. Handlers that need the new value have to ask the manager.
  tasks()->onTaskAwardGetChanged.Add([&] { seen.push_back(Raw(TaskManager::STORAGE_TASK)); });
  tasks()->Collect(TaskType::Smashup, 1);
  tasks()->Collect(TaskType::Smashup, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::nullopt);
  EXPECT_EQ(seen[1], R"({"Smashup":1})");
}

TEST_F(Tasks, ReadyTasksComeFirstAndAChainOpensWhenItsHeadIsClaimed) {
  EXPECT_EQ(ListedIds(), (std::vector<int>{201001, 205001, 208001, 204001})) << "table order; successors hidden";
  Repeat(TaskType::PassBy, 3);
  // Three PassBy make 205001 claimable, so it moves ahead of 201001. The others keep their table
  // order.
  EXPECT_EQ(ListedIds(), (std::vector<int>{205001, 201001, 208001, 204001}));
  auto rows = tasks()->GetTaskList();
  EXPECT_EQ(rows[0].cur, 3);
  EXPECT_EQ(rows[0].state(), TaskData::State::Receivable);
  EXPECT_EQ(rows[1].state(), TaskData::State::Unreceivable);
  EXPECT_FALSE(rows[0].isReceived);

  EXPECT_FALSE(tasks()->GetReward(205002)) << "its predecessor is not claimed";
  const int magnets = PropManager::Instance()->DoubleCoin();
  EXPECT_TRUE(tasks()->GetReward(205001));
  EXPECT_EQ(PropManager::Instance()->DoubleCoin(), magnets + 2);
  // The claimed task is gone and its successor 205002 takes its place. It is not yet ready with a
  // count of 3, so it stands behind 201001.
  EXPECT_EQ(ListedIds(), (std::vector<int>{201001, 205002, 208001, 204001}));
  EXPECT_EQ(tasks()->GetTaskValue(TaskType::PassBy), 3) << "claiming changes no counter";
  EXPECT_EQ(Raw(TaskManager::STORAGE_COMPLETED_TASK), "[205001]");
}

TEST_F(Tasks, ClaimsThatFailChangeNothing) {
  tasks()->RecordLevel(9);          // 208001 pays kind 999
  Repeat(TaskType::MagnetCoin, 9);  // 204001 needs 10
  Repeat(TaskType::PassBy, 3);
  ASSERT_TRUE(tasks()->GetReward(205001));
  // Subscribed after the successful claim above, so the counter covers the failing claims alone.
  int events = 0;
  tasks()->onTaskAwardGetChanged.Add([&] { ++events; });
  const int gold = ResManager::Instance()->Gold();
  struct Case {
    int id;
    const char* why;
  };
  // Each id fails for a different reason. 208001 gets furthest: its target is reached, but its
  // reward kind cannot be paid, so it must not be marked as claimed.
  const Case cases[] = {
      {205001, "claimed already"}, {999999, "no record"},    {201002, "predecessor not claimed"},
      {201001, "no counter"},      {204001, "below target"}, {208001, "not a reward kind"},
  };
  for (const auto& c : cases) EXPECT_FALSE(tasks()->GetReward(c.id)) << c.why;
  EXPECT_EQ(events, 0);
  EXPECT_EQ(ResManager::Instance()->Gold(), gold);
  EXPECT_EQ(Raw(TaskManager::STORAGE_COMPLETED_TASK), "[205001]");
  EXPECT_EQ(tasks()->GetTaskList().front().configItem->Id(), 208001) << "still listed, ready to claim";
}

TEST_F(Tasks, ClaimedIdsKeepTheirOrderAcrossRestarts) {
  tasks()->RecordLevel(1);
  Repeat(TaskType::MagnetCoin, 10);
  Repeat(TaskType::PassBy, 3);
  ASSERT_TRUE(tasks()->GetReward(204001));  // no predecessor: its PrevTaskId is negative
  ASSERT_TRUE(tasks()->GetReward(205001));
  // Ids are appended in the order of their claims, and the same text has to come back after the
  // restart.
  EXPECT_EQ(Raw(TaskManager::STORAGE_COMPLETED_TASK), "[204001,205001]");
  Restart();
  EXPECT_TRUE(tasks()->HasCompleted(204001));
  EXPECT_TRUE(tasks()->HasCompleted(205001));
  EXPECT_EQ(tasks()->CompletedTasksJson(), "[204001,205001]");
}

TEST(TaskShortNumber, ScalesByTheNumberOfDigits) {
  struct Case {
    int64_t number;
    const char* text;
  };
  // Values are cut and not rounded, so 999999 is "999K" and -1500 is "-1K". There is no unit above
  // B: 1234567890123 gives 1234 billions, written with a thousands separator.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1500, "1K"},
      {999999, "999K"},
      {1000000, "1M"},
      {2500000, "2M"},
      {999999999, "999M"},
      {1000000000, "1B"},
      {2147483647, "2B"},
      {1234567890123, "1,234B"},
      {-1500, "-1K"},
  };
  for (const auto& c : cases) EXPECT_EQ(TaskManager::ShortNumber(c.number), c.text) << c.number;
}

}  // namespace
