// A finger takes the title screen's tasks and records windows from a save with a task to claim.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json ReportOf(const std::string& args) {
  const std::string cmd = std::string(CROSSWAY_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int raw = pclose(p);
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return {{"failed", out}};
  // The report is the last line that opens an object.
  const auto start = out.rfind("\n{");
  return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1), nullptr, false);
}

// The save is made by the game itself: a start on one day, and the tour the next day, when the
// second day of play finishes the first login task (200 gold). The tour taps the ACHIEVEMENT tab,
// the first row's claim button, the GAME tab, the record button and the record window's close
// button; the reward lands in the wallet once, and no run is started on the way.
TEST(TaskTourTest, AFingerClaimsATaskAndOpensTheRecords) {
  const std::string saves = testing::TempDir() + "crossway-task-tour-" + std::to_string(getpid());
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  const nlohmann::json first =
      ReportOf("--headless --frames 30 --report --clock 2026-12-21T10:00:00Z --data-dir " + saves);
  ASSERT_TRUE(first.is_object() && first.contains("gold")) << first;

  const nlohmann::json tour =
      ReportOf("--headless --input " CROSSWAY_TEST_DATA
               "/task_tour.json --frames 200 --report --clock 2026-12-22T10:00:00Z --data-dir " +
               saves);
  ASSERT_TRUE(tour.is_object() && tour.contains("windowsOpened")) << tour;
  EXPECT_EQ(tour["windowsOpened"], nlohmann::json({"UI/UIMain", "UI/UIGame", "UI/UITask", "UI/UIRecord"}));
  EXPECT_EQ(tour["gold"], first["gold"].get<int>() + 200) << "the login task's reward, once";
  EXPECT_EQ(tour["runsStarted"], 0) << "no tap fell through to the play area";

  // Claimed for good: the same taps on a later day find nothing to claim at the top.
  const nlohmann::json again =
      ReportOf("--headless --input " CROSSWAY_TEST_DATA
               "/task_tour.json --frames 200 --report --clock 2026-12-22T18:00:00Z --data-dir " +
               saves);
  ASSERT_TRUE(again.is_object() && again.contains("gold")) << again;
  EXPECT_EQ(again["gold"], tour["gold"]);
}

}  // namespace
