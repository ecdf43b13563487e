/*
 * Opens the record window by tapping its button on the main screen and compares the shown counters
 * with the save, in English and then in Arabic. A line is found by a path made from the counter's
 * enum name, under the window's current layout, so the same helpers serve both directions. Each
 * round ends by closing the window and checking that the main one is on top again.
 */
#include <gtest/gtest.h>

#include "game/core/EnumUtil.h"
#include "tests/taskwindows/TaskFixture.h"

namespace {

class RecordWindowTest : public task_test::TaskTest {
 protected:
  static engine::Vector2 RecordButton() { return {540.0f - 100.0f, 380.0f}; }
  static std::string Line(UIRecordWindow* w, TaskType type, const char* part) {
    engine::Transform* t = w->layout()->transform()->Find("Contents/" + EnumUtil::GetString(type) + "/" + part);
    auto* text = t ? t->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  // The middle of the part on the canvas; a larger value is further right.
  static float LineX(UIRecordWindow* w, TaskType type, const char* part) {
    return Centre(w->layout()->transform()->Find("Contents/" + EnumUtil::GetString(type) + "/" + part)).x;
  }
};

TEST_F(RecordWindowTest, TheRecordButtonListsEveryCounterInEitherDirectionAndCloses) {
  const char* saved = R"({"LoginGame":3,"HighestScore":123456,"Smashup":17,"MagnetCoin":2500,"PassBy":64,)"
                      R"("OpenNormalTreasure":5,"OpenLuxuryTreasure":1,"Level":12})";
  const std::pair<TaskType, const char*> expected[] = {
      {TaskType::LoginGame, "3"},
      {TaskType::HighestScore, "123456"},
      {TaskType::Smashup, "17"},
      {TaskType::MagnetCoin, "2500"},
      {TaskType::PassBy, "64"},
      {TaskType::OpenNormalTreasure, "5"},
      {TaskType::OpenLuxuryTreasure, "1"},
      {TaskType::Level, "12"},
      {TaskType::CarAmount, "1"},  // the car every new save is given
  };
  for (const LocaleCode locale : {LocaleCode::en_US, LocaleCode::ar_SA}) {
    const bool rtl = locale == LocaleCode::ar_SA;
    SCOPED_TRACE(rtl ? "ar" : "en");
    Restart();
    // Restart reopens the same store, so the first round's data would still be there in the
    // second. This has to come before Saved, or it would wipe the counters just written.
    PlayerPrefsManager::DeleteAll();  // a new save each time
    InLocale(locale);
    Saved(saved);
    ASSERT_NE(main = PushMain(), nullptr);
    Tap(RecordButton());
    Frames(1);
    ASSERT_EQ(TopStackName(), "UIRecord(Clone)");
    auto* w = UIManager::Instance()->topWindows().back()->GetComponent<UIRecordWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Rtl->activeSelf(), rtl);
    EXPECT_EQ(w->Ltr->activeSelf(), !rtl);
    for (const auto& [type, value] : expected) {
      SCOPED_TRACE(EnumUtil::GetString(type));
      EXPECT_EQ(Line(w, type, "Value"), value) << "plain integers, not the short form";
      EXPECT_NE(Line(w, type, "Label"), "[NOT FOUND]");
      // In English the value is right of its label, so the comparison is false, as rtl is; in
      // Arabic both are true.
      EXPECT_EQ(LineX(w, type, "Value") < LineX(w, type, "Label"), rtl) << "the number at the line's far end";
    }
    Tap(Centre(w->closeBtn.get()));
    Frames(1);
    EXPECT_EQ(TopStackName(), "UIMain(Clone)");
  }
}

}  // namespace
