// A recorded finger through the settings and the services: the tutorial cleared (the autopilot's
// recording) and shared from the level-clear window with the link copied, next level, then the
// SETTING tab, sound and music off, the battery saver on, Japanese, (the scene reloaded) the tab again and Arabic, then
// (the reload opens the game tab, where Play would start a run) the rank button's leaderboard,
// closed again. A change to how the tutorial plays
// needs a new recording of its first part:
//   crossway --headless --bot --record F --seed 3 --clock 2026-12-22T10:00:00Z --frames 400
// with the taps of the rest kept after the first next-level tap.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string RunGame(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(CROSSWAY_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

nlohmann::json Report(const std::string& out) {
  auto start = out.rfind("\n{");
  start = start == std::string::npos ? 0 : start + 1;
  return nlohmann::json::parse(out.substr(start), nullptr, false);
}

TEST(SettingsTourTest, TheTourOpensTheSettingsWindowByTaps) {
  const std::string dir = testing::TempDir() + "crossway-settings-tour-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);  // a new save, whatever an earlier process of this id left
  std::filesystem::create_directories(dir);
  const nlohmann::json report =
      Report(RunGame("--headless --input " CROSSWAY_TEST_DATA "/settings_tour.json --seed 3 --frames 1100 "
                     "--clock 2026-12-22T10:00:00Z --report --data-dir " + dir));
  ASSERT_TRUE(report.is_object());
  const auto& opened = report["windowsOpened"];
  ASSERT_TRUE(opened.is_array()) << report;
  for (const char* window : {"UI/UILevelClear", "UI/Services/UIShareSheet", "UI/UISetting", "UI/Services/UILeaderboard"})
    EXPECT_NE(std::find(opened.begin(), opened.end(), window), opened.end()) << window << " in " << opened;
  EXPECT_EQ(report["levelsCleared"], 1) << report;
  EXPECT_EQ(report["runsStarted"], 1) << "no tap after the tutorial fell through to the road: " << report;
  // The battery saver's switch is kept in settings.json, where the windowed game reads it.
  std::ifstream settings(dir + "/settings.json");
  const nlohmann::json stored = nlohmann::json::parse(settings, nullptr, false);
  ASSERT_TRUE(stored.is_object()) << "settings.json is written";
  EXPECT_EQ(stored["display"]["batterySaver"], true) << stored;
}

}  // namespace
