// A recorded finger through the settings: the SETTING tab, sound and music off, Japanese, then
// (the scene reloaded) the tab again and Arabic.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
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
  std::filesystem::create_directories(dir);
  const nlohmann::json report = Report(RunGame("--headless --input " CROSSWAY_TEST_DATA "/settings_tour.json --frames 460 "
                                           "--clock 2026-12-22T10:00:00Z --report --data-dir " + dir));
  ASSERT_TRUE(report.is_object());
  const auto& opened = report["windowsOpened"];
  ASSERT_TRUE(opened.is_array()) << report;
  EXPECT_NE(std::find(opened.begin(), opened.end(), "UI/UISetting"), opened.end()) << opened;
  EXPECT_EQ(report["runsStarted"], 0) << "no tap of the tour fell through to the road: " << report;
}

}  // namespace
