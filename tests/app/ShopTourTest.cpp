// The shop reached by taps alone: a recorded finger runs the game binary through it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string RunGame(const std::string& args) {
  std::string cmd = std::string(CROSSWAY_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

nlohmann::json Report(const std::string& out) {
  auto start = out.rfind("\n{");
  if (start == std::string::npos) return {};
  // The report is one line; teardown may still log after it.
  const auto end = out.find('\n', start + 1);
  return nlohmann::json::parse(out.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1),
                               nullptr, false);
}

// From the title: the SHOP tab, back to play and the shop again from the gold's add button; a coin
// pack bought through the purchase sheet (1,000 gold), 5 oil for 100 gold, the luxury chest for
// 300 gold and a normal chest after a rewarded video, each prize tapped away. Written by hand
// against the window layouts of tools/ui/shop/make_shop.py and tools/ui/play/make_play.py; moving
// a button there needs the taps moved here.
TEST(ShopTourTest, AFingerBuysOilAPackAndOpensBothChests) {
  const std::string dir = testing::TempDir() + "crossway-shop-tour-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string out = RunGame("--headless --input " CROSSWAY_TEST_DATA
                                  "/shop_tour.json --seed 3 "
                                  "--clock 2026-12-22T10:00:00Z --frames 900 --report --data-dir " +
                                  dir);
  const nlohmann::json r = Report(out);
  ASSERT_TRUE(r.is_object()) << out;
  EXPECT_EQ(r["windowsOpened"], nlohmann::json({"UI/UIMain", "UI/UIGame", "UI/UIShop", "UI/UIOpenBox"})) << r;
  EXPECT_NE(out.find("purchase layer: \"crossway.coins.1000\" purchased"), std::string::npos) << out;
  EXPECT_NE(out.find("Rewarded Video Showing"), std::string::npos) << "the normal chest's video";
  // 1,000 bought, 100 and 300 spent; the two prizes add to what is left.
  EXPECT_GE(r["gold"], 600) << r;
  EXPECT_GE(r["oil"], 25) << r;
  const int prizes =
      r["gold"].get<int>() - 600 + r["oil"].get<int>() - 25 + r["chips"].get<int>() + r["keys"].get<int>();
  EXPECT_GT(prizes, 0) << r;
  EXPECT_EQ(r["runsStarted"], 0) << "no tap fell through to the road";
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The autopilot from a new save, as a long session: every fifth level it takes the mystery
// award's free draw, taps the prize away and leaves the board, and plays on past six boards.
// (Ten minutes of play clear 36 to 40 levels over the seeds 0 to 7; an autopilot held by a board
// would clear five.)
TEST(ShopTourTest, TheAutopilotTakesTheFreeMysteryDrawsAndClearsThirtyLevels) {
  const std::string dir = testing::TempDir() + "crossway-award-run-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string out = RunGame("--headless --bot --frames 36000 --report --data-dir " + dir);
  const nlohmann::json r = Report(out);
  ASSERT_TRUE(r.is_object()) << out;
  EXPECT_GE(r["levelsCleared"], 30) << r;
  const auto& opened = r["windowsOpened"];
  for (const char* window : {"UI/UIMysteryAward", "UI/UIOpenBox"})
    EXPECT_NE(std::find(opened.begin(), opened.end(), window), opened.end()) << window << ": " << r;
  std::filesystem::remove_all(dir);
}

}  // namespace
