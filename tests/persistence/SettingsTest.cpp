/*
 * Checks how settings are looked up and how the store's password and salt are chosen. The fixture
 * writes a settings.json into the test directory and reloads it, and tests then read values
 * through Settings::Get or StoreSecret::Resolve. The environment is the second input, shared by
 * the whole process, so its variables are set in a test and removed when the fixture goes. Log
 * lines are captured to show that secrets do not appear in them.
 */
#include "game/persistence/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "tests/persistence/PrefsFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using persistence_testing::PrefsTest;
using storage_testing::WriteBytes;

namespace {

class SettingsTest : public PrefsTest {
 protected:
  // The environment outlives a test, so a variable left set here would override the file in tests
  // that run later in the same process.
  ~SettingsTest() override {
    unsetenv("CROSSWAY_STORE_PASSWORD");
    unsetenv("CROSSWAY_STORE_SALT");
    unsetenv("CROSSWAY_REMOTE_CONFIG_SOURCE");
  }
  void WriteSettings(const std::string& text) {
    WriteBytes(dir / "settings.json", text);
    Settings::Reload();
  }
};

TEST(SettingsNames, EnvironmentNamesFollowTheKey) {
  // A dot becomes an underscore, and a capital inside a key starts a new word: remoteConfig.source
  // gives REMOTE_CONFIG_SOURCE after the prefix.
  const std::pair<const char*, const char*> cases[] = {
      {"store.password", "CROSSWAY_STORE_PASSWORD"},
      {"remoteConfig.source", "CROSSWAY_REMOTE_CONFIG_SOURCE"},
      {"share.link", "CROSSWAY_SHARE_LINK"},
  };
  for (auto [key, env] : cases) EXPECT_EQ(Settings::EnvironmentName(key), env);
}

TEST_F(SettingsTest, TheEnvironmentWinsOverTheFileWhichWinsOverTheFallback) {
  // The same dotted lookup must find a nested object (share, then link) and a flat key with a dot
  // in its name. The number 3 comes back as the text "3".
  WriteSettings(R"({"share": {"link": "https://a.example"}, "remoteConfig.source": "/tmp/a.json", "n": 3})");
  EXPECT_EQ(Settings::Get("share.link"), "https://a.example");
  EXPECT_EQ(Settings::Get("remoteConfig.source"), "/tmp/a.json");
  EXPECT_EQ(Settings::Get("n"), "3");
  EXPECT_EQ(Settings::Get("missing", "fallback"), "fallback");
  // No Reload follows, so a change of the environment must show at the next Get.
  setenv("CROSSWAY_REMOTE_CONFIG_SOURCE", "/tmp/b.json", 1);
  EXPECT_EQ(Settings::Get("remoteConfig.source"), "/tmp/b.json");
}

TEST_F(SettingsTest, ABrokenFileIsOneLineThatQuotesNothing) {
  WriteSettings(R"({"store.password": "Sup3rSecretPassw0rdXXXXX", )");
  // Capturing starts after the reload, so the single line comes from the two lookups below: the
  // first failure is reported and the second adds nothing.
  LogCapture log;
  EXPECT_FALSE(Settings::Get("store.password"));
  EXPECT_FALSE(Settings::Get("store.salt"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("settings.json"), std::string::npos);
  EXPECT_EQ(log.lines()[0].text.find("Sup3r"), std::string::npos);
}

TEST_F(SettingsTest, TheStoreSecretComesFromSettingsWhenBothAreValid) {
  setenv("CROSSWAY_STORE_PASSWORD", "AAAAAAAAAAAAAAAAAAAAAAA1", 1);
  setenv("CROSSWAY_STORE_SALT", "BBBBBBBBBBBBBBBBBBBBBBB2", 1);
  StoreSecret s = StoreSecret::Resolve();
  EXPECT_EQ(s.password, "AAAAAAAAAAAAAAAAAAAAAAA1");
  EXPECT_EQ(s.salt, "BBBBBBBBBBBBBBBBBBBBBBB2");
  EXPECT_FALSE(std::filesystem::exists(dir / "store-secret.json"));
}

TEST_F(SettingsTest, AnInvalidSecretIsIgnoredWithoutShowingIt) {
  // One value is too short, one holds a character that is not accepted, and one is too long.
  const char* bad[] = {"short", "AAAAAAAAAAAAAAAAAAAAAAA!", "AAAAAAAAAAAAAAAAAAAAAAAAA"};
  for (const char* value : bad) {
    SCOPED_TRACE(value);
    setenv("CROSSWAY_STORE_PASSWORD", value, 1);
    setenv("CROSSWAY_STORE_SALT", "BBBBBBBBBBBBBBBBBBBBBBB2", 1);
    LogCapture log;
    StoreSecret s = StoreSecret::Resolve();
    EXPECT_NE(s.password, value);
    EXPECT_NE(s.salt, "BBBBBBBBBBBBBBBBBBBBBBB2");  // half a pair is no pair
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    for (const auto& line : log.lines()) {
      EXPECT_EQ(line.text.find(value), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("BBBBBBBB"), std::string::npos) << line.text;
    }
  }
}

// The first Resolve finds no settings and writes store-secret.json; the second must read the same
// pair back instead of making a new one.
TEST_F(SettingsTest, WithoutSettingsTheInstallationMakesItsOwnSecretOnceAndKeepsItPrivate) {
  StoreSecret first = StoreSecret::Resolve();
  StoreSecret again = StoreSecret::Resolve();
  EXPECT_TRUE(StoreSecret::IsValid(first.password));
  EXPECT_TRUE(StoreSecret::IsValid(first.salt));
  EXPECT_NE(first.password, first.salt);
  EXPECT_EQ(again.password, first.password);
  EXPECT_EQ(again.salt, first.salt);
  struct stat st {};
  ASSERT_EQ(stat((dir / "store-secret.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
