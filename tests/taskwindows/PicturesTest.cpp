/*
 * Drives the task and record windows from a prepared save and photographs them, once in English
 * and once in Arabic. Both tests follow the same path: restart, set the locale, write counters and
 * claimed ids, open the window from the main screen, render it and probe single pixels for a
 * colour. The save has to be written before the window opens, because the rows are built from it.
 * The pictures are kept for the eye, while the pixel probes are what can fail the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/taskwindows/TaskFixture.h"

namespace {

// The windows as a player sees them, kept as pictures for a person to look at, with the colour
// of each claim button checked.
class PicturesTest : public task_test::TaskTest {
 protected:
  // Three chains finished, three with a task ready, three under way.
  static constexpr const char* kCounters =
      R"({"LoginGame":12,"Smashup":64,"OpenLuxuryTreasure":15,"PassBy":45,"Level":7,"CarAmount":2,)"
      R"("HighestScore":820,"MagnetCoin":143,"OpenNormalTreasure":1})";
  // With all three steps claimed, chains 201, 203 and 207 have nothing left to offer, and their
  // last step stays in the list as a claimed row.
  static constexpr const char* kClaimed = "[201001,201002,201003,203001,203002,203003,207001,207002,207003]";

  // The canvas point becomes a screen point, and its fraction is cut off to give one whole pixel.
  static engine::Color At(const ui_test::Pixels& px, engine::Vector2 canvasPoint) {
    const engine::Vector2 p = ToScreen(canvasPoint);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // The text must be a hash sign and six hex digits. Channel i starts at character 1 + 2 * i, so
  // channel 1 of "#3CCB5A" reads "CB", 203, which gives about 0.796. The tolerance of 0.05 is
  // nearly 13 steps of 255; alpha is not compared.
  static bool Near(const engine::Color& a, const char* hex) {
    auto channel = [&](int i) { return std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    return std::abs(a.r - channel(0)) < 0.05f && std::abs(a.g - channel(1)) < 0.05f &&
           std::abs(a.b - channel(2)) < 0.05f;
  }
  /// The colour of a row's claim button, above its label.
  static engine::Color ButtonColour(const ui_test::Pixels& px, TaskItemCell* cell) {
    return At(px, Centre(cell->receiveBtn()) + engine::Vector2(0.0f, 50.0f));
  }
};

TEST_F(PicturesTest, TheTaskWindowShowsReadyUnderWayAndClaimedRowsInBothDirections) {
  struct Case {
    LocaleCode locale;
    const char* name;
  };
  for (const Case c : {Case{LocaleCode::en_US, "tasks_en"}, Case{LocaleCode::ar_SA, "tasks_ar"}}) {
    SCOPED_TRACE(c.name);
    Restart();
    InLocale(c.locale);
    Saved(kCounters, kClaimed);
    UITaskWindow* w = OpenTasks();
    ASSERT_NE(w, nullptr);
    // Ready rows come first, then those under way, then claimed ones. 205001 is ready with 45 near
    // misses against a target of 20, while 202001 is under way with a score of 820 against 1000.
    ASSERT_EQ(ListedIds(w), (std::vector<int>{205001, 208001, 209001, 202001, 204001, 206001, 201003, 203003, 207003}));
    Frames(10);
    ui_test::Pixels top = Render();
    Keep(top, std::string(c.name) + "_top");
    EXPECT_TRUE(Near(ButtonColour(top, w->CellOf(205001)), "#3CCB5A")) << "ready: green";
    EXPECT_TRUE(Near(ButtonColour(top, w->CellOf(202001)), "#B4BAC8")) << "under way: grey";

    // Scrolled to where the last ready row meets those under way and the first claimed one.
    engine::ui::ScrollRect* scroll = w->tableView->GetComponent<engine::ui::ScrollRect>();
    engine::Vector2 at = scroll->content->anchoredPosition();
    // Two row pitches less 40 units carries the first two rows up and leaves 209001, the third,
    // near the top of the view.
    at.y = 2 * (w->tableView->cellHeight + w->tableView->spacing) - 40.0f;
    scroll->content->setAnchoredPosition(at);
    Frames(2);
    ui_test::Pixels mid = Render();
    Keep(mid, std::string(c.name) + "_scrolled");
    ASSERT_NE(w->CellOf(209001), nullptr);
    ASSERT_NE(w->CellOf(201003), nullptr);
    EXPECT_TRUE(Near(ButtonColour(mid, w->CellOf(209001)), "#3CCB5A"));
    EXPECT_TRUE(Near(ButtonColour(mid, w->CellOf(206001)), "#B4BAC8"));
    EXPECT_TRUE(Near(ButtonColour(mid, w->CellOf(201003)), "#7D8AB8")) << "claimed: muted blue";
  }
}

TEST_F(PicturesTest, TheRecordWindowListsTheCountersInBothDirections) {
  struct Case {
    LocaleCode locale;
    const char* name;
  };
  for (const Case c : {Case{LocaleCode::en_US, "records_en"}, Case{LocaleCode::ar_SA, "records_ar"}}) {
    SCOPED_TRACE(c.name);
    Restart();
    InLocale(c.locale);
    Saved(kCounters, kClaimed);
    ASSERT_NE(main = PushMain(), nullptr);
    // The same canvas point that RecordButton() gives in RecordWindowTest.
    Tap({540.0f - 100.0f, 380.0f});
    Frames(10);
    ASSERT_EQ(TopStackName(), "UIRecord(Clone)");
    auto* w = UIManager::Instance()->topWindows().back()->GetComponent<UIRecordWindow>();
    ui_test::Pixels px = Render();
    Keep(px, c.name);
    EXPECT_TRUE(Near(At(px, Centre(w->closeBtn.get()) + engine::Vector2(-160.0f, 40.0f)), "#3B8BEB"));
  }
}

}  // namespace
