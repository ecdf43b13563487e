// The window's place kept in settings.json beside the other settings, which it never disturbs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/assets/Files.h"
#include "engine/core/Log.h"
#include "game/persistence/Settings.h"
#include "game/persistence/WindowSettings.h"
#include "tests/persistence/PrefsFixture.h"

using engine::WindowPlacement;
using persistence_testing::PrefsTest;
using storage_testing::WriteBytes;

namespace {

class WindowSettingsTest : public PrefsTest {
 protected:
  // These variables win over the file, so leaving them set would change what later tests in the
  // process load.
  ~WindowSettingsTest() override {
    unsetenv("CROSSWAY_WINDOW_WIDTH");
    unsetenv("CROSSWAY_DISPLAY_BATTERY_SAVER");
  }
  void WriteSettings(const std::string& text) {
    WriteBytes(dir / "settings.json", text);
    Settings::Reload();
  }
  // Reads the file itself and not through Settings, so the checks see what was written to disk.
  // The file must exist, since the result is dereferenced unchecked, and parse throws on malformed
  // text.
  nlohmann::json ReadSettings() { return nlohmann::json::parse(*engine::ReadWholeFile(dir / "settings.json")); }
};

TEST_F(WindowSettingsTest, APlaceSavedIsThePlaceLoadedAndTheOtherSettingsStay) {
  // The width is given as a flat key and the height inside an object, so the save has to settle
  // both spellings while keeping "extra" and the unrelated settings.
  WriteSettings(R"({"store": {"password": "abcdefghijklmnopqrstuvwx"}, "share.link": "L",
                    "window.width": 100, "window": {"height": 50, "extra": 1}})");
  // The negative y must survive the round trip: a window may lie partly above the origin of the
  // desktop.
  const WindowPlacement place{40, -20, 900, 700, true};
  ASSERT_TRUE(window_settings::SaveWindowPlacement(place));
  EXPECT_EQ(window_settings::LoadWindowPlacement(), place);

  const nlohmann::json doc = ReadSettings();
  EXPECT_EQ(doc["store"]["password"], "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(doc["share.link"], "L");
  EXPECT_FALSE(doc.contains("window.width"));  // a flat key would shadow the saved one
  EXPECT_EQ(doc["window"]["extra"], 1);
  EXPECT_EQ(doc["window"]["width"], 900);
  // It may hold the save's secret: its owner alone reads it.
  struct stat st {};
  ASSERT_EQ(stat((dir / "settings.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Without a position the window manager places it.
  ASSERT_TRUE(window_settings::SaveWindowPlacement({std::nullopt, std::nullopt, 540, 960, false}));
  // The first save stored x = 40, so an empty x here shows that saving without a position removes
  // the old one instead of leaving it behind.
  auto back = window_settings::LoadWindowPlacement();
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->x);
  EXPECT_EQ(back->width, 540);
  EXPECT_FALSE(back->fullscreen);
}

TEST_F(WindowSettingsTest, ABrokenFileIsLeftAsItWasAndBadValuesAreIgnored) {
  // The text stops in the middle of an object. Saving has to refuse, because writing a fresh
  // document would lose whatever the user had in the file.
  WriteSettings("{\"store\": ");
  engine::LogCapture log;
  EXPECT_FALSE(window_settings::SaveWindowPlacement({1, 2, 300, 400, false}));
  EXPECT_EQ(*engine::ReadWholeFile(dir / "settings.json"), "{\"store\": ");
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error,
                                    "settings.json: is not a JSON object; the window's place is not saved"));

  // The refused widths are, in turn, absent, too small, a string and a fraction. The height is
  // valid in each of these rows, so the width alone decides the result.
  const struct {
    const char* text;
    bool loads;
  } cases[] = {
      {R"({"window": {"width": 300, "height": 400}})", true},
      {R"({"window": {"width": 300}})", false},  // half a size is no size
      {R"({"window": {"width": 3, "height": 400}})", false},
      {R"({"window": {"width": "wide", "height": 400}})", false},
      {R"({"window": {"width": 300.5, "height": 400}})", false},
  };
  for (const auto& c : cases) {
    WriteSettings(c.text);
    EXPECT_EQ(window_settings::LoadWindowPlacement().has_value(), c.loads) << c.text;
  }
  // The environment wins, as for every setting.
  WriteSettings(R"({"window": {"width": 300, "height": 400}})");
  // Only the width is overridden; the height of 400 still comes from the file, and together they
  // make a complete size. No reload is needed after setenv.
  setenv("CROSSWAY_WINDOW_WIDTH", "640", 1);
  EXPECT_EQ(window_settings::LoadWindowPlacement()->width, 640);
}

TEST_F(WindowSettingsTest, TheBatterySaverIsOffUnlessSwitchedOn) {
  // With no settings written yet, the answer is the default.
  EXPECT_FALSE(window_settings::BatterySaver());
  WriteSettings(R"({"display": {"batterySaver": true}})");
  EXPECT_TRUE(window_settings::BatterySaver());
  // The text "false" has to be read as a boolean. Treating a variable that is merely present as on
  // would leave the saver running here.
  setenv("CROSSWAY_DISPLAY_BATTERY_SAVER", "false", 1);
  EXPECT_FALSE(window_settings::BatterySaver());
}

}  // namespace
