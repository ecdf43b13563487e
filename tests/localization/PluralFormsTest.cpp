// Counting texts take the grammatical number of their count, in each language's own categories.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/localization/PluralForms.h"
#include "tests/localization/LocaleFixture.h"

namespace {

using Cat = PluralForms::Category;
using locale_testing::LocaleTest;
using locale_testing::ShippedAssets;

TEST(PluralFormsTest, EachLanguageCountsInItsOwnCategories) {
  // English goes by the size of the number, so -1 counts as One. Arabic uses the last two digits
  // for Few and Many: 103 leaves 3, so Few, and 1011 leaves 11, so Many. Two needs the exact
  // number, so 102 is Other, as is 100. Chinese and Japanese have a single form.
  const struct {
    LocaleCode code;
    int64_t n;
    Cat expected;
  } cases[] = {
      {LocaleCode::en_US, 0, Cat::Other},   {LocaleCode::en_US, 1, Cat::One},     {LocaleCode::en_US, 2, Cat::Other},
      {LocaleCode::en_US, 21, Cat::Other},  {LocaleCode::en_US, -1, Cat::One},    {LocaleCode::ar_SA, 0, Cat::Zero},
      {LocaleCode::ar_SA, 1, Cat::One},     {LocaleCode::ar_SA, 2, Cat::Two},     {LocaleCode::ar_SA, 3, Cat::Few},
      {LocaleCode::ar_SA, 10, Cat::Few},    {LocaleCode::ar_SA, 11, Cat::Many},   {LocaleCode::ar_SA, 99, Cat::Many},
      {LocaleCode::ar_SA, 100, Cat::Other}, {LocaleCode::ar_SA, 102, Cat::Other}, {LocaleCode::ar_SA, 103, Cat::Few},
      {LocaleCode::ar_SA, 1011, Cat::Many}, {LocaleCode::zh_CN, 1, Cat::Other},   {LocaleCode::zh_TW, 2, Cat::Other},
      {LocaleCode::ja_JP, 1, Cat::Other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PluralForms::Of(c.code, c.n), c.expected) << static_cast<int>(c.code) << " " << c.n;
}

TEST(PluralFormsTest, AChoiceGivesItsBranchAndLeavesTheRestForTheFormatting) {
  // The leading 0 names the argument that is counted. The {0} inside a branch is ordinary text to
  // Select and is left for the formatting step, so a count of 1 gives "Own {0} car!" and not "Own
  // 1 car!".
  const std::string cars = "Own {0,plural,one{{0} car}other{{0} cars}}!";
  const struct {
    std::string text;
    std::vector<Tessaly::FormatArg> args;
    std::string expected;
  } cases[] = {
      {cars, {1}, "Own {0} car!"},
      {cars, {7}, "Own {0} cars!"},
      {cars, {}, "Own {0} cars!"},                             // no count: other
      {cars, {"one"}, "Own {0} cars!"},                        // not a number: other
      {cars, {1.0}, "Own {0} cars!"},                          // not a whole number: other
      {"{1,plural,one{a}other{b}} {{0}}", {5, 1}, "a {{0}}"},  // the second argument; braces kept
      {"{0,plural,two{x}other{y}}", {2}, "y"},                 // English has no "two": other
      {"{0,plural,one{one {1,plural,one{hen}other{hens}}}other{many}}", {1, 3}, "one hens"},  // nested
      {"{0,plural,one{no other branch}}", {1}, "{0,plural,one{no other branch}}"},            // malformed: kept
      {"{0,plural,one{unclosed}other{x}", {1}, "{0,plural,one{unclosed}other{x}"},
      {"Score: {0}", {1}, "Score: {0}"},
  };
  // In the nested case the outer choice reads argument 0, which is 1, and takes "one". The inner
  // choice reads argument 1, which is 3, and takes "hens". A choice without an "other" branch or
  // with unbalanced braces comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(PluralForms::Select(c.text, LocaleCode::en_US, c.args), c.expected) << c.text;
}

class PluralTextsTest : public LocaleTest {
 protected:
  // Runs after the base constructor, which points at an empty temporary folder, so the shipped
  // texts are the ones loaded.
  PluralTextsTest() { engine::Paths::SetAssetsDir(ShippedAssets()); }
};

TEST_F(PluralTextsTest, TheShippedCountingTextsAgreeWithTheirCount) {
  Localization::Destroy();
  loc().SetLocale(LocaleCode::en_US);
  ASSERT_TRUE(loc().Init());
  // GetString chooses the branch first and fills {0} afterwards, so both the word and the number
  // follow the count.
  EXPECT_EQ(loc().GetString(34, {1}), "1 more level to the mystery prize");
  EXPECT_EQ(loc().GetString(34, {4}), "4 more levels to the mystery prize");
  EXPECT_EQ(loc().GetString(26, {1}), "Own 1 car to open");
  EXPECT_EQ(loc().GetString(65, {1}), "Pull off 1 near miss");
  EXPECT_EQ(loc().GetString(1002107, {3}), "Clear 3 levels without braking");

  // Arabic, before shaping: singular, dual, plural for 3 to 10, singular again from 11.
  std::ifstream in(ShippedAssets() / "Localization" / "ar-SA.json");
  // Read straight from the file, because GetString would also colour the number and shape the
  // letters, and the result could not be compared with plain text.
  const std::string levels = nlohmann::json::parse(in).at("34").get<std::string>();
  // The counts 1, 2, 4 and 11 reach four Arabic categories: One, Two, Few and Many. Select fills
  // in no numbers, so "####" remains in each expected text.
  const std::pair<int, const char*> arabic[] = {{1, "#### مرحلة حتى الجائزة الغامضة"},
                                                {2, "#### مرحلتين حتى الجائزة الغامضة"},
                                                {4, "#### مراحل حتى الجائزة الغامضة"},
                                                {11, "#### مرحلة حتى الجائزة الغامضة"}};
  for (auto [n, expected] : arabic)
    EXPECT_EQ(PluralForms::Select(levels, LocaleCode::ar_SA, std::vector<Tessaly::FormatArg>{n}), expected) << n;
}

}  // namespace
