// The shipped locale assets: every text the game asks for is there in every locale, in the form
// the lookups need.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/core/Log.h"
#include "game/localization/PluralForms.h"
#include "tests/localization/LocaleFixture.h"

namespace {

using locale_testing::LocaleTest;
using locale_testing::ShippedAssets;

// A file that cannot be opened reads as empty input, and parse throws on that, so a missing asset
// fails the test instead of passing as an empty table.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

/// Every localized text key the configuration tables use, with where it comes from.
std::map<int, std::string> ConfigKeys() {
  // Cell numbers count from zero within a row. A new table or column that holds text keys has to
  // be added here, because nothing else finds it.
  const std::pair<const char*, std::vector<int>> cells[] = {
      {"Shop", {7}}, {"VehicleSort", {3}}, {"Achievement", {5}}, {"Task", {8, 9}}, {"Prop", {1, 2}}, {"Gift", {2, 5}},
  };
  std::map<int, std::string> keys;
  // emplace keeps the first source of a key, so a key used by both "Shop" and "Task" is reported
  // as a "Shop" cell. A short row or a cell that is not a number throws.
  for (const auto& [table, columns] : cells)
    for (const auto& row : ReadJson(ShippedAssets() / "Config" / (std::string(table) + ".json")))
      for (int c : columns) keys.emplace(row.at(c).get<int>(), std::string(table) + " cell " + std::to_string(c));
  return keys;
}

class LocaleAssetsTest : public LocaleTest {
 protected:
  // The base constructor has already chosen an empty temporary folder, so this call must come
  // after it. The base destructor puts the earlier path back.
  LocaleAssetsTest() { engine::Paths::SetAssetsDir(ShippedAssets()); }

  /// Loads one shipped locale into a fresh dictionary.
  void Load(LocaleCode code) {
    // Init merges into the texts already held, so without a fresh instance a key missing here
    // would be hidden by the text of the locale loaded before.
    Localization::Destroy();
    loc().SetLocale(code);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(loc().Init()) << LocaleCodes::FileText(code);
  }

  static constexpr LocaleCode kAll[] = {LocaleCode::en_US, LocaleCode::zh_CN, LocaleCode::zh_TW, LocaleCode::ar_SA,
                                        LocaleCode::ja_JP};
};

TEST_F(LocaleAssetsTest, EveryLocaleHasEveryTextTheGameAsksFor) {
  std::map<int, std::string> wanted = ConfigKeys();
  ASSERT_FALSE(wanted.empty());
  for (const auto& n : engine::EnumNames<Language>::values) wanted.emplace(static_cast<int>(n.value), n.name);
  // Both ends count, so these are ten keys.
  for (int hint = 2000; hint <= 2009; ++hint) wanted.emplace(hint, "loading hint");

  for (LocaleCode code : kAll) {
    Load(code);
    for (const auto& [key, from] : wanted)
      EXPECT_NE(loc().GetString(key, {1}), "[NOT FOUND]")
          << LocaleCodes::FileText(code) << " lacks " << key << " (" << from << ")";
  }
}

TEST_F(LocaleAssetsTest, TextsShowAsWrittenAndTakeTheArgumentsTheEnglishOnesTake) {
  const std::regex placeholder(R"(\{0\})");
  Load(LocaleCode::en_US);
  // This has to be a copy: Load destroys the dictionary it comes from on every pass of the loop
  // below.
  const auto english = loc().stringsDict();
  for (LocaleCode code : kAll) {
    Load(code);
    const auto raw = ReadJson(ShippedAssets() / "Localization" / (LocaleCodes::FileText(code) + ".json"));
    // Equal counts catch a key that only English has. The opposite case, a key that English lacks,
    // makes english.at(key) throw below.
    EXPECT_EQ(raw.size(), english.size()) << LocaleCodes::FileText(code);
    for (const auto& [name, value] : raw.items()) {
      const int key = std::stoi(name);
      // Nothing that the dictionary would show escaped.
      EXPECT_EQ(loc().stringsDict().at(key), value.get<std::string>()) << LocaleCodes::FileText(code) << " " << key;
      const bool takesValue = std::regex_search(english.at(key), placeholder);
      const std::string text = value.get<std::string>();
      // Searching for "###" finds "####" as well, so either Arabic marker counts as a place for
      // the value.
      const bool hasPlace =
          code == LocaleCode::ar_SA ? text.find("###") != std::string::npos : std::regex_search(text, placeholder);
      EXPECT_EQ(hasPlace, takesValue) << LocaleCodes::FileText(code) << " " << key << ": " << text;
      // With no arguments Select takes the "other" branch, which removes the braces of the choice
      // itself. A brace still left is a real placeholder.
      if (code == LocaleCode::ar_SA) {
        // Counting choices aside, Arabic texts take "####", never a composite placeholder.
        EXPECT_EQ(PluralForms::Select(text, code, {}).find('{'), std::string::npos) << key;
      }

      // A new capture for each key ties a logged line to the text that caused it. Texts without a
      // place must also accept the unused 42 silently.
      engine::LogCapture log;
      const std::string shown = loc().GetString(key, {42});
      EXPECT_EQ(log.lines().size(), 0u) << LocaleCodes::FileText(code) << " " << key;
      if (takesValue) {
        EXPECT_NE(shown.find("42"), std::string::npos) << LocaleCodes::FileText(code) << " " << key;
      }
    }
  }
}

TEST_F(LocaleAssetsTest, HostileLocaleTextsAreOneLineAndLeaveTheTextsWhole) {
  Load(LocaleCode::en_US);
  const std::string before = loc().GetString(static_cast<int>(Language::LEVEL_PROGRESS), {1});
  // 1e400 lies beyond the largest double, about 1.8e308, and the last case nests 5000 arrays. All
  // three are rejected with a false result, not with an exception that reaches the caller.
  const std::pair<const char*, std::string> cases[] = {
      {"a number beyond range", R"({"1": 1e400})"},
      {"a text that is a number", R"({"1": 5})"},
      {"deep nesting", R"({"1": )" + std::string(5000, '[') + std::string(5000, ']') + "}"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    EXPECT_FALSE(loc().MergeLocaleText(text, "Localization/xx-XX"));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].text.find("Localization/xx-XX"), std::string::npos) << log.lines()[0].text;
  }
  // Compared once after all the cases, so a change left by any one of them shows here.
  EXPECT_EQ(loc().GetString(static_cast<int>(Language::LEVEL_PROGRESS), {1}), before);
}

}  // namespace
