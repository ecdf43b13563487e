#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/assets/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/economy/ResManager.h"
#include "game/localization/Localization.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/persistence/Settings.h"
#include "game/persistence/Variable.h"
#include "game/stage/LevelManager.h"
#include "tests/storage/TempDir.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;
};

RunResult Exec(const std::string& args) {
  RunResult r;
  const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " CROSSWAY_BINARY " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  r.status = pclose(p);
  return r;
}

nlohmann::json LastJsonLine(const std::string& out) {
  std::istringstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty() && line.front() == '{') last = line;
  return nlohmann::json::parse(last, nullptr, false);
}

// A save with chips to spend (as levels would have earned them) and short adverts; `locale`,
// when given, is the language chosen.
void WriteFixture(const std::filesystem::path& dir, const char* locale = nullptr) {
  storage_testing::WriteBytes(dir / "settings.json", R"({"ads.videoSeconds": 2, "ads.loadDelay": 0.3})");
  const std::filesystem::path previous = engine::Paths::DataDir();
  engine::Paths::SetDataDir(dir);
  Settings::Reload();
  engine::PlayerPrefs::Open(dir / "prefs.sqlite3");
  const StoreSecret secret = StoreSecret::Resolve();
  PlayerPrefsManager::UseCipher(secret.password, secret.salt);
  StorageVariable<int>(ResManager::CHIP_STORAGE_KEY).setValue(400);
  PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, 1);
  if (locale) PlayerPrefsManager::SaveEncryptedString(Localization::kLocalizationPrefsKey, locale);
  engine::PlayerPrefs::Close();
  engine::Paths::SetDataDir(previous);
  Settings::Reload();
}

// A recorded finger from the title: the garage tab, the pages turned both ways, the sedan bought
// for 150 of the 400 chips, its second colour unlocked by a video watched to the end, the car
// turned, the trophy and achievement windows opened and closed, then a level started.
// With CROSSWAY_GARAGE_TOUR_SHOTS=DIR the tour also leaves pictures of its steps in DIR, and a
// short visit to the garage in Arabic.
TEST(GarageTourTest, AFingerBuysACarAndAColourAndTheNextRunsDriveThem) {
  storage_testing::TempDir dir;
  WriteFixture(dir.path());
  const std::string common =
      " --headless --seed 5 --clock 2026-12-22T10:00:00Z --report --data-dir " + dir.path().string();
  std::string shots;
  const char* shotDir = std::getenv("CROSSWAY_GARAGE_TOUR_SHOTS");
  if (shotDir) {
    shots = " --size 540x960";
    for (auto [frame, name] : {std::pair{90, "page"},
                               {150, "second_page"},
                               {300, "bought"},
                               {345, "ask_video"},
                               {420, "video"},
                               {530, "skin_unlocked"},
                               {570, "turned"},
                               {610, "trophies"},
                               {710, "achievements"},
                               {1000, "run"}})
      shots += std::string(" --screenshot ") + shotDir + "/" + name + ".png@" + std::to_string(frame);
  }
  RunResult tour = Exec("--input " CROSSWAY_TEST_DATA "/garage_tour.json --frames 1200" + shots + common);
  ASSERT_EQ(tour.status, 0) << tour.out;
  const nlohmann::json r = LastJsonLine(tour.out);
  ASSERT_TRUE(r.is_object()) << tour.out;
  EXPECT_EQ(r["windowsOpened"], nlohmann::json({"UI/UIMain", "UI/UIGame", "UI/UIGarage", "UI/UIMessageBox",
                                                "UI/UITrophyAward", "UI/UITaskProgress", "UI/UILevelClear"}))
      << r;
  EXPECT_EQ(r["chips"], 250) << "the sedan cost 150";
  EXPECT_EQ(r["runsStarted"], 1) << r;
  EXPECT_EQ(r["levelsCleared"], 1) << r;
  EXPECT_EQ(r["carSkin"], 100021) << "the sedan in its second colour";

  // A new process on the same data folder drives the same car in the same colour.
  RunResult again = Exec("--frames 60" + common);
  ASSERT_EQ(again.status, 0) << again.out;
  const nlohmann::json later = LastJsonLine(again.out);
  EXPECT_EQ(later["carSkin"], 100021) << later;
  EXPECT_EQ(later["chips"], 250);

  if (shotDir) {
    storage_testing::TempDir arabic;
    WriteFixture(arabic.path(), "ar_SA");
    Exec("--input " CROSSWAY_TEST_DATA "/garage_tour.json --frames 340 --size 540x960 --screenshot " +
         std::string(shotDir) + "/arabic.png@300 --screenshot " + shotDir + "/arabic_box.png@339 " +
         "--headless --seed 5 --clock 2026-12-22T10:00:00Z --data-dir " + arabic.path().string());
  }
}

}  // namespace
