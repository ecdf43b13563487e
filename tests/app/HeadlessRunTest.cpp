// Runs the game binary as a player or a tool would.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace {

struct RunResult {
  int status;
  std::string out;
};

RunResult Exec(const std::string& args, const std::string& env = "") {
  std::string cmd = env + (env.empty() ? "" : " ") + std::string(CROSSWAY_BINARY) + " " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

/// A fresh data folder, so runs never touch the machine's real saves.
std::string DataDir() {
  std::string dir = testing::TempDir() + "crossway-headless-" + std::to_string(getpid());
  // Process ids come round again: what an earlier process left under this one's id is not ours.
  static const bool cleared = std::filesystem::remove_all(dir) || true;
  (void)cleared;
  std::filesystem::create_directories(dir);
  return dir;
}

nlohmann::json LastJsonLine(const std::string& out) {
  // The report is one line of its own: the last line that opens an object.
  auto start = out.rfind("\n{");
  start = start == std::string::npos ? (out.starts_with('{') ? 0 : std::string::npos) : start + 1;
  if (start == std::string::npos) return {};
  return nlohmann::json::parse(out.substr(start), nullptr, false);
}

nlohmann::json WithoutMeasurements(nlohmann::json report) {
  // Wall-clock figures, and the allocations of whoever drives (the autopilot allocates, a script does not).
  for (const char* measured : {"simMsPerFrame", "simMsWorstFrame", "worstFrame", "simMsWorstPlayFrame",
                               "worstPlayFrame", "allocsPerPlayFrame", "ownMemoryMB", "residentMB"})
    report.erase(measured);
  return report;
}

TEST(HeadlessRunTest, ReportsAndRepeatsToTheByte) {
  const std::string args = "--headless --frames 120 --seed 1 --report --clock 2026-12-22T10:00:00Z --data-dir ";
  // Each from a new save: the second must not start from what the first wrote.
  RunResult a = Exec(args + DataDir() + "/repeat-a");
  RunResult b = Exec(args + DataDir() + "/repeat-b");
  ASSERT_EQ(a.status, 0) << a.out;
  ASSERT_EQ(b.status, 0) << b.out;
  nlohmann::json ra = LastJsonLine(a.out), rb = LastJsonLine(b.out);
  ASSERT_TRUE(ra.is_object()) << a.out;
  EXPECT_EQ(ra["frames"], 120);
  EXPECT_EQ(ra["scene"], "Main");
  EXPECT_TRUE(ra["stateHash"].is_string());
  EXPECT_TRUE(ra["simMsPerFrame"].is_number());
  // The game's own memory is part of all that is resident, and a headless run holds some.
  ASSERT_TRUE(ra["ownMemoryMB"].is_number() && ra["residentMB"].is_number()) << ra;
  EXPECT_GT(ra["ownMemoryMB"].get<double>(), 1.0);
  EXPECT_LT(ra["ownMemoryMB"].get<double>(), ra["residentMB"].get<double>());
  // Two seconds on the title of a new save: the tutorial waits, the wallet is the starting one.
  for (const auto& [key, value] : {std::pair<const char*, nlohmann::json>{"level", 0}, {"state", "Ignore"},
                                   {"score", 0}, {"gold", 0}, {"oil", 20}, {"runsStarted", 0}})
    EXPECT_EQ(ra[key], value) << key;
  // Everything but the measured wall time is identical.
  EXPECT_EQ(WithoutMeasurements(ra), WithoutMeasurements(rb));
}

TEST(HeadlessRunTest, TheAutopilotPlaysOnFromTheTitleAndItsRecordingReplaysTheRun) {
  const std::string clock = " --clock 2026-12-22T10:00:00Z --seed 3 --report --frames 1200";
  const std::string saves = DataDir() + "/bot", replay = DataDir() + "/replay";
  const std::string recording = DataDir() + "/bot-input.json";
  RunResult bot = Exec("--headless --bot --record " + recording + " --data-dir " + saves + clock);
  ASSERT_EQ(bot.status, 0) << bot.out;
  const nlohmann::json played = LastJsonLine(bot.out);
  ASSERT_TRUE(played.is_object()) << bot.out;
  EXPECT_GE(played["levelsCleared"], 2) << "the tutorial and the first level: " << played;
  EXPECT_EQ(played["level"], played["levelsCleared"]) << "each clear moves one level on";
  EXPECT_GT(played["bestScore"], 0);
  EXPECT_EQ(played["oilSpent"], 2 * played["runsStarted"].get<int>());

  RunResult again = Exec("--headless --input " + recording + " --data-dir " + replay + clock);
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(WithoutMeasurements(LastJsonLine(again.out)), WithoutMeasurements(played))
      << "the recorded finger plays the same run";

  // The save holds what was won: a later start carries on from there.
  RunResult resumed = Exec("--headless --frames 30 --report --data-dir " + saves);
  const nlohmann::json later = LastJsonLine(resumed.out);
  ASSERT_TRUE(later.is_object()) << resumed.out;
  for (const char* key : {"level", "bestScore", "gold", "chips", "keys"}) EXPECT_EQ(later[key], played[key]) << key;
  EXPECT_EQ(later["levelsCleared"], 0);
}

// A recorded tour of the windows: from the title into play, levels cleared with next level
// pressed and the mystery award's free draw taken at the fifth, crashes revived through a
// rewarded video, and a level crashed twice and restarted.
// Recorded by the autopilot; a change to how the game plays needs a new recording:
//   crossway --headless --bot --record tests/app/data/window_tour.json --seed 38
//            --clock 2026-12-22T10:00:00Z --frames 30000 --data-dir <fresh folder>
TEST(HeadlessRunTest, AScriptedFingerTakesTheWindowsFromTitleToNextLevel) {
  RunResult r = Exec("--headless --input " CROSSWAY_TEST_DATA
                     "/window_tour.json --seed 22 --clock 2026-12-22T10:00:00Z "
                     "--frames 30000 --report --data-dir " +
                     DataDir() + "/tour");
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json tour = LastJsonLine(r.out);
  ASSERT_TRUE(tour.is_object()) << r.out;
  EXPECT_GE(tour["crashes"], 2) << tour;
  EXPECT_GE(tour["continues"], 1) << "revived through the video: " << tour;
  EXPECT_GE(tour["restarts"], 1) << tour;
  EXPECT_GE(tour["levelsCleared"], 2) << tour;
  EXPECT_EQ(tour["level"], tour["levelsCleared"]) << "next level pressed after each clear";
  EXPECT_EQ(tour["oilSpent"], 2 * tour["runsStarted"].get<int>());
  // From shown level 6 the prop window opens by itself as a run starts.
  EXPECT_EQ(tour["windowsOpened"], nlohmann::json({"UI/UIMain", "UI/UIGame", "UI/UILevelClear", "UI/UIMysteryAward",
                                                   "UI/UIOpenBox", "UI/UIProp", "UI/UIContinue"}))
      << "each window once, in order of first opening";
  // The run's time level by level adds up to the run's tally.
  int crashes = 0, cleared = 0, restarts = 0;
  for (const auto& level : tour["levels"]) {
    crashes += level["crashes"].get<int>();
    cleared += level["cleared"].get<bool>() ? 1 : 0;
    restarts += level["restarts"].get<int>();
    EXPECT_LE(level["driveFrames"], level["frames"]) << level;
    EXPECT_EQ(level["crashesAt"].size(), level["crashes"].get<size_t>()) << level;
  }
  EXPECT_EQ(crashes, tour["crashes"]);
  EXPECT_EQ(cleared, tour["levelsCleared"]);
  EXPECT_EQ(restarts, tour["restarts"]);
}

// A level failed three times: its guide points at the prop button, the prop window opens from it
// and buys and switches props on with the gold an earlier session earned.
TEST(HeadlessRunTest, AScriptedFingerFailsThreeTimesAndFollowsTheGuideToThePropWindow) {
  const std::string saves = DataDir() + "/props";
  Exec("--headless --bot --seed 3 --clock 2026-12-22T10:00:00Z --frames 9000 --data-dir " + saves);
  RunResult r = Exec("--headless --input " CROSSWAY_TEST_DATA
                     "/prop_tour.json --seed 3 --clock 2026-12-22T12:00:00Z "
                     "--level 4 --frames 4600 --report --data-dir " +
                     saves);
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json tour = LastJsonLine(r.out);
  ASSERT_TRUE(tour.is_object()) << r.out;
  EXPECT_EQ(tour["restarts"], 3) << tour;
  EXPECT_EQ(tour["crashes"], 3) << "the run with the props on ends at the goal: " << tour;
  EXPECT_EQ(tour["levelsCleared"], 1) << tour;
  EXPECT_EQ(tour["windowsOpened"],
            nlohmann::json({"UI/UIMain", "UI/UIGame", "UI/UIContinue", "UI/UIGuide", "UI/UIProp", "UI/UILevelClear",
                                   "UI/UIMysteryAward"}))
      << "the guide comes after the third failure, and the prop window from it";
}

// A block of the lower right of a 540 x 960 picture: grass and trees beside the road, clear of
// the hints, the gauge and the buttons. Its pixels and their mean brightness (0 to 255).
struct Patch {
  std::vector<uint8_t> rgb;
  double brightness = 0.0;
};
Patch ReadPatch(const std::string& file) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  Patch p;
  if (!engine::ReadPng(file, w, h, px) || w != 540 || h != 960) return p;
  double sum = 0.0;
  for (int y = 120; y < 320; ++y)
    for (int x = 400; x < 540; ++x)
      for (int c = 0; c < 3; ++c) {
        const uint8_t v = px[(static_cast<size_t>(y) * w + x) * 4 + c];
        p.rgb.push_back(v);
        sum += v;
      }
  p.brightness = p.rgb.empty() ? 0.0 : sum / static_cast<double>(p.rgb.size());
  return p;
}

// Runs that draw load Mesa's driver, which unloads at exit and is then reported as a leak from an
// unknown module under the sanitizers; the leak check of those runs is left to the test binaries.
constexpr const char* kRendering = "ASAN_OPTIONS=detect_leaks=0";

std::string TutorialRun(const std::string& script, const std::string& dir, std::initializer_list<int> frames) {
  std::string shots;
  for (int f : frames) shots += " --screenshot " + dir + "/f" + std::to_string(f) + ".png@" + std::to_string(f);
  return "--headless --input " CROSSWAY_TEST_DATA "/" + script +
         " --seed 1 --frames 2400 --size 540x960 --report --data-dir " + dir + shots;
}

// From a new save: holding through the stop point stands time still and darkens the scene until
// the finger lifts; the car then brakes short of the street and crosses once it is clear.
TEST(HeadlessRunTest, TheTutorialStopStandsTimeStillWhileHeldAndLiftingClearsTheWay) {
  const std::string dir = DataDir() + "/tutorial";
  std::filesystem::create_directories(dir);
  RunResult r = Exec(TutorialRun("tutorial_hold.json", dir, {150, 200, 250, 300, 560}), kRendering);
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json run = LastJsonLine(r.out);
  EXPECT_EQ(run["levelsCleared"], 1) << run;
  EXPECT_EQ(run["crashes"], 0) << run;
  const Patch moving1 = ReadPatch(dir + "/f150.png"), moving2 = ReadPatch(dir + "/f200.png");
  const Patch frozen1 = ReadPatch(dir + "/f250.png"), frozen2 = ReadPatch(dir + "/f300.png");
  const Patch after = ReadPatch(dir + "/f560.png");
  ASSERT_FALSE(moving1.rgb.empty());
  ASSERT_FALSE(frozen1.rgb.empty());
  EXPECT_NE(moving1.rgb, moving2.rgb) << "driving toward the stop";
  EXPECT_EQ(frozen1.rgb, frozen2.rgb) << "nothing moves while the finger stays down";
  EXPECT_LT(frozen1.brightness, 0.75 * moving1.brightness) << "the scene darkens";
  EXPECT_GT(after.brightness, 0.9 * moving1.brightness) << "and lightens again once the finger lifts";
}

// A player who held and lifted before the stop point has shown both gestures: no stop.
TEST(HeadlessRunTest, HoldingAndLiftingBeforeTheStopPointSkipsIt) {
  const std::string dir = DataDir() + "/tutorial-shown";
  std::filesystem::create_directories(dir);
  RunResult r = Exec(TutorialRun("tutorial_shown_early.json", dir, {150, 250, 300}), kRendering);
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json run = LastJsonLine(r.out);
  EXPECT_EQ(run["levelsCleared"], 1) << run;
  EXPECT_EQ(run["crashes"], 0) << run;
  const Patch a = ReadPatch(dir + "/f250.png"), b = ReadPatch(dir + "/f300.png");
  ASSERT_FALSE(a.rgb.empty());
  EXPECT_NE(a.rgb, b.rgb) << "time runs on past the stop point";
  EXPECT_GT(a.brightness, 0.9 * ReadPatch(dir + "/f150.png").brightness);
}

TEST(HeadlessRunTest, TheAutopilotClearsTheTutorialWithoutACrash) {
  RunResult r = Exec("--headless --bot --seed 4 --frames 1500 --report --data-dir " + DataDir() + "/tutorial-bot");
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json run = LastJsonLine(r.out);
  EXPECT_GE(run["levelsCleared"], 1) << run;
  EXPECT_EQ(run["crashes"], 0) << run;
  EXPECT_EQ(run["floorsPassed"]["Tutorial_start"], 1) << run;
}

// A level of either list can be started directly; the report counts the floors passed by kind,
// and the start touches nothing else of the save.
TEST(HeadlessRunTest, ALevelOfEitherListStartsDirectlyAndItsFloorsAreCounted) {
  const std::string saves = DataDir() + "/direct";
  Exec("--headless --frames 30 --data-dir " + saves);  // a save of its own first
  RunResult a = Exec("--headless --bot --level 4 --list B --seed 2 --frames 3000 --report --data-dir " + saves);
  ASSERT_EQ(a.status, 0) << a.out;
  const nlohmann::json ra = LastJsonLine(a.out);
  ASSERT_TRUE(ra.is_object()) << a.out;
  ASSERT_GE(ra["levelsCleared"], 1) << ra;
  EXPECT_EQ(ra["level"], 4 + ra["levelsCleared"].get<int>()) << "started at level 4";
  const nlohmann::json& floors = ra["floorsPassed"];
  ASSERT_TRUE(floors.is_object()) << ra;
  int passed = 0;
  for (const auto& [kind, n] : floors.items()) {
    EXPECT_GT(n.get<int>(), 0) << kind << ": only kinds passed are listed";
    passed += n.get<int>();
  }
  EXPECT_GE(passed, 12) << "a cleared level of list B has at least a dozen floors: " << floors;
  EXPECT_TRUE(floors.contains("Road")) << "the levels of list B cross streets: " << floors;

  RunResult plain = Exec("--headless --frames 30 --report --data-dir " + saves);
  const nlohmann::json rp = LastJsonLine(plain.out);
  EXPECT_EQ(rp["level"], ra["level"]) << "the level reached is kept";
  EXPECT_EQ(rp["floorsPassed"], nlohmann::json::object()) << "a run that never drove passes no floor";
}

// A player who starts, stops on the road and waits is caught (the camera leaves a car that stands
// too long), then restarts, again and again: every start costs 2 oil until a start is refused.
TEST(HeadlessRunTest, CrashedStartsSpendTheirOilUntilAStartIsRefused) {
  nlohmann::json script = nlohmann::json::array();
  constexpr int kCycle = 1400;
  // One cycle more than the oil lasts, and one for the tap that closes the guide after the third crash.
  for (int start = 30; start < 14 * kCycle; start += kCycle) {
    // Hold on the title to start and roll a little, lift, and later press restart.
    script.push_back({{"frame", start}, {"touch", "down"}, {"x", 540}, {"y", 900}});
    script.push_back({{"frame", start + 45}, {"touch", "up"}, {"x", 540}, {"y", 900}});
    script.push_back({{"frame", start + 1320}, {"touch", "down"}, {"x", 540}, {"y", 320}});
    script.push_back({{"frame", start + 1323}, {"touch", "up"}, {"x", 540}, {"y", 320}});
  }
  const std::string dir = DataDir() + "/oil";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/stops.json";
  std::ofstream(file) << script.dump();

  RunResult r = Exec("--headless --input " + file + " --seed 7 --clock 2026-12-22T10:00:00Z --frames " +
                     std::to_string(14 * kCycle) + " --report --data-dir " + dir);
  ASSERT_EQ(r.status, 0) << r.out;
  const nlohmann::json run = LastJsonLine(r.out);
  ASSERT_TRUE(run.is_object()) << r.out;
  EXPECT_GE(run["runsStarted"], 10) << run;
  EXPECT_EQ(run["crashes"], run["runsStarted"]) << "every run ends on the road";
  EXPECT_EQ(run["oilSpent"], 2 * run["runsStarted"].get<int>());
  EXPECT_GE(run["startsRefused"], 1) << "the tip instead of a run once the oil is low: " << run;
  EXPECT_EQ(run["levelsCleared"], 0);
}

TEST(HeadlessRunTest, BadArgumentsExitWithStatusTwo) {
  for (const char* args : {"--frames nope", "--no-such-option", "--headless --size 5x5"}) {
    RunResult r = Exec(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find("crossway: "), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
  }
}

TEST(HeadlessRunTest, MissingAssetsFolderFailsClearly) {
  RunResult r = Exec("--headless --frames 1 --assets /nonexistent/crossway-assets --data-dir " + DataDir());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("Scenes/Main"), std::string::npos) << r.out;
}

TEST(HeadlessRunTest, WithoutItsMainWindowTheGameSaysSoAndStopsWithAFailure) {
  struct Case {
    const char* name;
    const char* text;  // the main window's file, or none
    const char* says;
  };
  const Case cases[] = {
      {"missing", nullptr, "GameManager: the main window \"UI/UIMain\" is missing; the game cannot start"},
      {"broken", "{\"name\": ", "GameManager: the main window \"UI/UIMain\" is broken; the game cannot start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path assets = DataDir() + "-assets";
    std::filesystem::remove_all(assets);
    std::filesystem::copy(CROSSWAY_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "UI" / "UIMain.prefab.json");
    if (c.text) std::ofstream(assets / "UI" / "UIMain.prefab.json") << c.text;
    // Far more frames than the test's time allows: it must stop by itself.
    RunResult r = Exec("--headless --frames 100000000 --assets " + assets.string() + " --data-dir " + DataDir());
    std::filesystem::remove_all(assets);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    if (!c.text) {
      size_t lines = 0;
      for (size_t at = r.out.find("UIMain"); at != std::string::npos; at = r.out.find("UIMain", at + 1)) ++lines;
      EXPECT_EQ(lines, 1u) << r.out;
    }
  }
}

}  // namespace

// The in-play pause button, tapped: the pause window opens and the run stands still under it,
// a finger held on the road meanwhile driving nothing.
TEST(HeadlessRunTest, APausedRunStandsStillUnderThePauseWindow) {
  auto run = [](int frames) {
    RunResult r = Exec("--headless --input " CROSSWAY_TEST_DATA "/pause_tour.json --frames " + std::to_string(frames) +
                       " --report --data-dir " + DataDir() + "/pause" + std::to_string(frames));
    EXPECT_EQ(r.status, 0) << r.out;
    return LastJsonLine(r.out);
  };
  const nlohmann::json tapped = run(135), later = run(300);
  ASSERT_TRUE(tapped.is_object() && later.is_object());
  EXPECT_EQ(later["windowsOpened"], nlohmann::json({"UI/UIMain", "UI/UIGame", "UI/UIPause"})) << later;
  EXPECT_GT(tapped["score"], 0) << "the finger drove before the pause: " << tapped;
  EXPECT_EQ(later["score"], tapped["score"]) << "nothing moved while paused";
  EXPECT_EQ(later["state"], "Operational");
}
