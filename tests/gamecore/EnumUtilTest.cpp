/*
 * Checks text and enum conversion through an EnumNames table, and the time functions of Utility.
 * The table gives each LocaleSample value a name and one of them a description, and the tests look
 * values up by either, in exact or ignored case, or from a number in a std::any. The clock test
 * sets a simulated time, moves it by running frames and then returns to the system clock, since
 * that choice is static and would reach later tests.
 */
#include <gtest/gtest.h>

#include "engine/scene/WallClock.h"
#include "game/core/EnumUtil.h"
#include "game/core/Utility.h"
#include "tests/support/SceneFixture.h"

enum class LocaleSample { en_US, zh_CN, ar_SA };
template <>
struct engine::EnumNames<LocaleSample> {
  static constexpr engine::EnumName<LocaleSample> values[] = {
      {"en_US", LocaleSample::en_US}, {"zh_CN", LocaleSample::zh_CN, "Chinese"}, {"ar_SA", LocaleSample::ar_SA}};
};

namespace {

TEST(EnumUtilTest, TextIsTheDescriptionElseTheName) {
  EXPECT_EQ(EnumUtil::GetString(LocaleSample::en_US), "en_US");
  EXPECT_EQ(EnumUtil::GetString(LocaleSample::zh_CN), "Chinese");
  EXPECT_EQ(EnumUtil::GetEnum<LocaleSample>("Chinese"), LocaleSample::zh_CN);
  EXPECT_EQ(EnumUtil::GetEnum<LocaleSample>("ar_SA"), LocaleSample::ar_SA);
  EXPECT_EQ(EnumUtil::Length<LocaleSample>(), 3);
  EXPECT_EQ(EnumUtil::Parse<LocaleSample>("zh_CN"), LocaleSample::zh_CN) << "Parse goes by name";
}

TEST(EnumUtilTest, ComparisonAndCache) {
  LocaleSample v{};
  EXPECT_FALSE(EnumUtil::TryGetEnum<LocaleSample>("EN_us", v)) << "ordinal by default";
  EXPECT_TRUE(EnumUtil::TryGetEnum<LocaleSample>("EN_us", StringComparison::OrdinalIgnoreCase, v));
  EXPECT_EQ(v, LocaleSample::en_US);
  // The cache is keyed by type and then by the text as the caller spelled it, so "EN_us" is a key
  // although the name is "en_US".
  EXPECT_EQ(EnumUtil::s_EnumCache()[typeid(LocaleSample)].count("EN_us"), 1u);
}

TEST(EnumUtilTest, FailuresRaiseOrReturnFalse) {
  try {
    EnumUtil::GetEnum<LocaleSample>("fr_FR");
    FAIL() << "expected an argument error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "EnumUtils.GetEnum() - fr_FR has no matching value in enum LocaleSample");
  }
  LocaleSample v = LocaleSample::ar_SA;
  EXPECT_FALSE(EnumUtil::TryGetEnum<LocaleSample>("fr_FR", v));
  EXPECT_THROW(EnumUtil::Parse<LocaleSample>("Chinese"), std::invalid_argument);
  // Unknown text gives the value zero here, the first enumerator, instead of an exception.
  EXPECT_EQ(EnumUtil::SafeParse<LocaleSample>("nope"), LocaleSample::en_US);
  EXPECT_TRUE(EnumUtil::TryCast<LocaleSample>(std::any(2), v));
  EXPECT_EQ(v, LocaleSample::ar_SA);
  // The declared values run from 0 to 2, so 9 is refused; the next line shows that a string is
  // refused even when it is a valid name.
  EXPECT_FALSE(EnumUtil::TryCast<LocaleSample>(std::any(9), v));
  EXPECT_FALSE(EnumUtil::TryCast<LocaleSample>(std::any(std::string("en_US")), v));
}

class ClockTest : public testing_support::SceneTest {};

TEST_F(ClockTest, SimulatedClockAdvancesWithGameTime) {
  engine::WallClock::Simulate(1766400000);  // 2025-12-22T10:40:00Z
  EXPECT_EQ(Utility::GetCurrentTimeStamp(), 1766400000);
  engine::Time::setTimeScale(0.0f);  // the wall clock ignores the time scale
  Frames(150);                       // 2.5 s
  // 2.5 seconds have passed, and the stamp drops the fraction: 1766400000 + 2.
  EXPECT_EQ(Utility::GetCurrentTimeStamp(), 1766400002);
  engine::WallClock::UseSystemClock();
  EXPECT_GT(Utility::GetCurrentTimeStamp(), 1766400000);
  DateTime d = Utility::GetDateTime(0);
  // Stamp 0 is the start of 1970 in UTC, which is still 1969 in zones west of it.
  EXPECT_GE(d.year, 1969);
}

}  // namespace
