/*
 * Runs the garage window inside a started garage scene and checks it from three sides: its
 * widgets, the stage that pictures the car, and the car and wallet managers behind them. What a
 * test sets through the managers before OpenGarage is what the window must show on opening; taps,
 * presses and drags made afterwards must reach the managers or the stage. Purchases, unlocked
 * colours and the chosen car outlast the window, so the tables that open and close it in rounds
 * put the round that unlocks something last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppConst.h"
#include "tests/garagewindows/GarageFixture.h"

namespace {

using garage_test::GarageTest;

// The scene is started before each test body, so a body can use Cars() and Wallet() at once and
// change them before the window exists.
class GarageWindowTest : public GarageTest {
 protected:
  void SetUp() override { StartGarageScene(); }
};

TEST_F(GarageWindowTest, OpensOnTheSelectedCarsPageWithItsItemOnAndItsColours) {
  // Three cars open the second page; the van on it is driven.
  ASSERT_TRUE(Cars()->AddCar(100020));
  // The default car is owned from the start, so these two additions make the three cars that the
  // counter shows as 3/9.
  ASSERT_TRUE(Cars()->AddCar(100050));
  ASSERT_TRUE(Cars()->AddCarSkin(100050, 100052));
  ASSERT_TRUE(Cars()->ChooseSkin(100050, 100052));

  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pageView->pageIndex, 1);
  // A page is 1000 units wide and the content slides left, so page 1 stands at -1000.
  EXPECT_FLOAT_EQ(w->pageView->content->anchoredPosition().x, -1000.0f);
  UIGarageCarPageCell* page = Page(w, 1);
  ASSERT_NE(page, nullptr);
  // With three cars to a page the van is the fifth car, index 4: page 4 / 3 = 1 and place 4 % 3 =
  // 1.
  EXPECT_EQ(page->highlightIndex, 1) << "the van is the second car of its page";
  EXPECT_TRUE(page->Item(1)->carToggle->isOn());
  EXPECT_FALSE(page->Item(0)->carToggle->isOn());
  EXPECT_FALSE(w->lockPanel->activeSelf());
  ASSERT_TRUE(w->skinPanel->gameObject()->activeSelf());
  // A colour's ID is the car's ID plus its slot, so 100052 of car 100050 sits in slot 2.
  EXPECT_EQ(w->skinPanel->curIndex, 2);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    UICarSkinToggle* t = w->skinPanel->Toggle(i);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->ID, 100050 + i);
    EXPECT_EQ(t->isOn(), i == 2);
    // Slot 0 is the colour that comes with the car and slot 2 was added above, which leaves slots
    // 1 and 3 locked.
    EXPECT_EQ(t->adIcon->activeSelf(), i != 0 && i != 2) << "locked colours carry the video icon";
  }
  EXPECT_EQ(w->stage()->shownCar(), 100050);
  EXPECT_EQ(w->stage()->shownSkin(), 100052);
  EXPECT_FALSE(w->stage()->isBlack);
  EXPECT_EQ(w->carCountTxt->text(), "3/9");
  // Nine cars with three achievements each, one cup per achievement, make 27.
  EXPECT_EQ(w->trophyCountTxt->text(), "0/27");
  EXPECT_EQ(w->indicatorGroup->ActiveToggle(), w->indicatorGroup->toggles()[1]);
  // The third page needs six cars.
  EXPECT_TRUE(Page(w, 2)->lockPanel->activeSelf());
  EXPECT_EQ(Page(w, 2)->lockTxt->text(), Loc(Language::GARAGE_PAGE_REQUIRE_CAR_COUNT, {6}));
}

TEST_F(GarageWindowTest, TheColourPanelHasOneSlotPerSkinAndNoneForASingleSkin) {
  struct Case {
    int car;
    bool panel;
    bool slots[4];
  };
  ASSERT_TRUE(Cars()->AddCar(100030));
  ASSERT_TRUE(Cars()->AddCar(100040));
  ASSERT_TRUE(Cars()->AddCar(100020));
  // The three cars have 3, 1 and 2 colours. A single colour leaves nothing to choose, so the whole
  // panel is hidden and the slots of that case are not compared.
  for (const Case c : {Case{100030, true, {true, true, true, false}}, Case{100040, false, {}},
                       Case{100020, true, {true, true, false, false}}}) {
    SCOPED_TRACE(c.car);
    // The car is chosen before the window opens, so each round checks the panel as it is set up on
    // opening, not after a tap.
    ASSERT_TRUE(Cars()->ChooseCar(c.car));
    UIGarageWindow* w = OpenGarage();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->skinPanel->gameObject()->activeSelf(), c.panel);
    if (c.panel) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(w->skinPanel->Toggle(i)->gameObject()->activeSelf(), c.slots[i]) << i;
    }
    CloseGarage();
  }
}

TEST_F(GarageWindowTest, ALockedCarShowsBlackWithItsPriceAndTheSelectionStays) {
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  UIGarageCarPageCell* page = Page(w, 0);
  UIGarageCarItem* sedan = page->Item(1);
  // White leaves the picture's own colours alone; black turns it into the silhouette used for a
  // car that is not owned.
  EXPECT_EQ(sedan->carImage->color(), engine::Color::black());
  EXPECT_TRUE(sedan->chipContainer->activeSelf());
  EXPECT_EQ(sedan->priceTxt->text(), "150");
  EXPECT_EQ(page->Item(0)->carImage->color(), engine::Color::white());
  EXPECT_FALSE(page->Item(0)->chipContainer->activeSelf());

  // Tapping a locked car moves the highlight and the stage to it, but the manager keeps the
  // default car and colour. The shown car and the driven car are therefore two separate states
  // while a locked car is looked at.
  Tap(Centre(sedan->carToggle.get()));
  EXPECT_EQ(page->highlightIndex, 1);
  EXPECT_FALSE(page->Item(0)->carToggle->isOn());
  EXPECT_TRUE(w->lockPanel->activeSelf());
  EXPECT_EQ(w->chipPriceTxt->text(), "150");
  // Colours are offered for owned cars, so the panel gives way to the lock panel with the price.
  EXPECT_FALSE(w->skinPanel->gameObject()->activeSelf());
  EXPECT_TRUE(w->stage()->isBlack);
  EXPECT_EQ(w->stage()->shownCar(), 100020);
  EXPECT_EQ(Cars()->CurCarID(), AppConst::DEFAULT_CAR_ID) << "only shown";
  EXPECT_EQ(Cars()->CurCarSkinID(), AppConst::DEFUALT_CAR_SKIN_ID);
  // Tapping the highlighted car again changes nothing.
  sedan->carToggle->Tap();
  EXPECT_EQ(page->highlightIndex, 1);
}

TEST_F(GarageWindowTest, BuyingACarNeedsItsChipsAndStaysBoughtWhenTheGarageOpensAgain) {
  struct Case {
    int chips;
    bool cancel;
    bool bought;
    int chipsAfter;
  };
  // The price is 150. With 149 chips a confirmed purchase fails and takes nothing, with 150 a
  // declined one takes nothing, and with 150 a confirmed one leaves 0. The successful round must
  // come last, because the car stays owned and a later round would have nothing to buy.
  for (const Case c : {Case{149, false, false, 149}, Case{150, true, false, 150}, Case{150, false, true, 0}}) {
    SCOPED_TRACE(c.chips);
    // Emptying the wallet first makes the balance exactly c.chips, whatever the scene or the round
    // before left in it.
    Wallet()->SpendChip(Wallet()->Chip());
    Wallet()->EarnChip(c.chips);
    UIGarageWindow* w = OpenGarage();
    ASSERT_NE(w, nullptr);
    Page(w, 0)->Item(1)->carToggle->Tap();
    w->unlockBtn->Press();
    Frames(1);
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->Content(), Loc(Language::CONFIRM_UNLOCK_VEHICLE_TIP));
    Answer(!c.cancel);
    EXPECT_EQ(Wallet()->Chip(), c.chipsAfter);
    EXPECT_EQ(Cars()->HasCar(100020), c.bought);
    // A declined purchase is not expected to give any tip, so none is compared.
    if (!c.cancel) {
      EXPECT_EQ(TipText(), Loc(c.bought ? Language::SUCCEED_TO_UNLOCK_CAR : Language::CHIP_NOT_ENOUGH));
    }
    // Buying also makes the car the driven one, in its first colour, whose ID equals the car's ID.
    EXPECT_EQ(Cars()->CurCarID(), c.bought ? 100020 : 100010);
    EXPECT_EQ(Cars()->CurCarSkinID(), c.bought ? 100020 : 100010);
    if (c.bought) {
      EXPECT_FALSE(w->lockPanel->activeSelf());
      EXPECT_EQ(w->carCountTxt->text(), "2/9");
      EXPECT_EQ(w->stage()->shownCar(), 100020);
      EXPECT_FALSE(w->stage()->isBlack);
    }
    CloseGarage();
  }
  // Opened again, and after the garage is read back from the store.
  for (bool reread : {false, true}) {
    SCOPED_TRACE(reread);
    if (reread) {
      // Destroying the manager throws away what it holds in memory, so the second round passes
      // only if the purchase reached the store and is read back from it.
      engine::Object::DestroyImmediate(CarManager::Instance()->gameObject());
      Frames(1);
    }
    UIGarageWindow* w = OpenGarage();
    ASSERT_NE(w, nullptr);
    UIGarageCarItem* sedan = Page(w, 0)->Item(1);
    EXPECT_EQ(sedan->carImage->color(), engine::Color::white());
    EXPECT_FALSE(sedan->chipContainer->activeSelf());
    EXPECT_TRUE(sedan->carToggle->isOn()) << "the bought car is the driven one";
    EXPECT_EQ(Cars()->CurCarID(), 100020);
    CloseGarage();
  }
}

TEST_F(GarageWindowTest, AColourUnlocksOnlyWhenTheVideoIsWatchedToTheEnd) {
  struct Case {
    const char* name;
    float watch;  // seconds before closing; < 0: the confirmation is declined
    bool unlocked;
    // UNKNOWN marks the cases in which no tip is compared.
    Language tip;
  };
  // The extra 0.2 seconds carry the watch past the end of the video; stopping exactly on it would
  // leave the result to rounding.
  const float full = VideoSeconds() + 0.2f;
  // The watched round comes last because it unlocks colour 100011, and the other two need that
  // colour still locked.
  for (const Case c :
       {Case{"declined", -1.0f, false, Language::UNKNOWN}, Case{"closed early", 0.5f, false, Language::AD_SHOW_FAIL},
        Case{"watched", full, true, Language::UNKNOWN}}) {
    SCOPED_TRACE(c.name);
    UIGarageWindow* w = OpenGarage();
    ASSERT_NE(w, nullptr);
    // A show uses up the loaded video. Without this wait a later round could find none ready, and
    // the tap would give the "not ready" tip in place of the confirmation box.
    Seconds(LoadDelay() + 0.2f);  // the next video has loaded
    UICarSkinToggle* blue = w->skinPanel->Toggle(1);
    blue->Tap();
    Frames(1);
    EXPECT_FALSE(blue->isOn()) << "a locked colour is not chosen by the tap";
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->Content(), Loc(Language::AD_UNLOCK_CAR_SKIN));
    // A negative watch time declines the box, so no video starts and there is nothing to close.
    Answer(c.watch >= 0.0f);
    if (c.watch >= 0.0f) {
      ASSERT_TRUE(layer()->showingRewarded()) << TipText();
      Seconds(c.watch);
      // Both shows end with the same tap on the close control; the time watched before it is what
      // decides about the reward.
      TapClose();
      Frames(2);
    }
    EXPECT_EQ(Cars()->Skins(100010)->count(100011) > 0, c.unlocked);
    EXPECT_EQ(Cars()->CurCarSkinID(), c.unlocked ? 100011 : 100010);
    if (c.tip != Language::UNKNOWN) {
      EXPECT_EQ(TipText(), Loc(c.tip));
    }
    // After a full watch the colour is unlocked and also chosen: the icon goes, the toggle turns
    // on and the stage shows it. Otherwise all three stay with colour 100010.
    EXPECT_EQ(w->skinPanel->Toggle(1)->adIcon->activeSelf(), !c.unlocked);
    EXPECT_EQ(w->skinPanel->Toggle(1)->isOn(), c.unlocked);
    EXPECT_EQ(w->stage()->shownSkin(), c.unlocked ? 100011 : 100010);
    CloseGarage();
  }
  // An unlocked colour is chosen at once, and the chosen one ignores taps.
  UIGarageWindow* w = OpenGarage();
  // Slot 1 is the chosen colour after the last round, so this tap really changes the choice, and
  // it does so without a confirmation box.
  w->skinPanel->Toggle(0)->Tap();
  EXPECT_EQ(Cars()->CurCarSkinID(), 100010);
  EXPECT_EQ(w->stage()->shownSkin(), 100010);
  EXPECT_FALSE(w->skinPanel->Toggle(1)->isOn());
  EXPECT_EQ(TopBox(), nullptr) << "no advert asked for";
}

TEST_F(GarageWindowTest, WithoutAReadyVideoTheColourTapOnlySaysSo) {
  UseSettings(R"({"ads.unavailable": true})");
  // The advert layer already exists when the setting is changed, so its options have to be read
  // again for the setting to reach it.
  AdLayer::Peek()->options = AdLayerOptions::FromSettings();
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  // The video loaded at the start was used by nobody: spend it on a show closed at once.
  if (ads->RewardedIsReady()) {
    // A video loaded before the setting changed is still ready. Showing it empties the slot, and
    // with adverts unavailable no new one fills it. The callbacks are empty because the outcome
    // does not matter here.
    ads->TryShowRewardedVideo([] {}, [] {});
    Frames(1);
    TapClose();
    Frames(2);
  }
  ASSERT_FALSE(ads->RewardedIsReady());
  w->skinPanel->Toggle(1)->Tap();
  EXPECT_EQ(TopBox(), nullptr);
  EXPECT_EQ(TipText(), Loc(Language::AD_ISNOT_READY));
  // The single colour left is the one the car came with.
  EXPECT_EQ(Cars()->Skins(100010)->size(), 1u);
}

TEST_F(GarageWindowTest, ThePagerTurnsOnLongDragsAndNotPastItsEnds) {
  struct Case {
    int from;
    float drag;
    int to;
  };
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  Korvane::PageView* pager = w->pageView.get();
  // The table brackets the turning distance: 80 units spring back and 120 turn the page. Dragging
  // right on page 0 or left on page 2 stays there, and -2500, two and a half page widths from page
  // 1, still ends on page 2.
  for (const Case c : {Case{0, -80.0f, 0}, Case{0, -120.0f, 1}, Case{0, 120.0f, 0}, Case{1, 120.0f, 0},
                       Case{2, -300.0f, 2}, Case{1, -2500.0f, 2}}) {
    SCOPED_TRACE(c.drag);
    pager->ToPageIndex(c.from);
    pager->BeginDrag();
    // The drag arrives in four parts, as from a moving finger. For -120 each part is -30, which
    // alone would be too short, so the total has to be what counts.
    for (int i = 0; i < 4; ++i) pager->Drag(c.drag / 4.0f);
    pager->EndDrag();
    // The page slides into place over kTurnSeconds; the position is compared after it has come to
    // rest.
    Seconds(Korvane::PageView::kTurnSeconds + 0.1f);
    EXPECT_EQ(pager->pageIndex, c.to);
    EXPECT_FLOAT_EQ(pager->content->anchoredPosition().x, -1000.0f * static_cast<float>(c.to));
    EXPECT_TRUE(w->indicatorGroup->toggles()[c.to]->isOn());
  }
  // A real finger: a long leftward drag over the pages turns one page.
  pager->ToPageIndex(0);
  Drag({300.0f, -480.0f}, {-100.0f, -480.0f});
  Seconds(0.5f);
  EXPECT_EQ(pager->pageIndex, 1);
}

TEST_F(GarageWindowTest, DraggingOverTheCarTurnsTheCameraAroundIt) {
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  OrbitController* orbit = w->stage()->orbit.get();
  const float yaw = orbit->yaw;
  const engine::Vector3 before = orbit->transform()->position();
  // 200 reference units are 100 screen pixels here.
  Drag({-100.0f, 220.0f}, {100.0f, 220.0f}, 10);
  // A drag to the right lowers the yaw. If it passes zero and wraps, say from 30 to 330, the
  // difference is -300, and adding 360 gives the 60 degrees really turned.
  float turned = yaw - orbit->yaw;
  if (turned < 0.0f) turned += 360.0f;
  EXPECT_NEAR(turned, 100.0f * orbit->degreesPerUnit, 6.0f) << "a drag to the right turns the car's right side away";
  const engine::Vector3 after = orbit->transform()->position();
  // The camera circles a point lookHeight above the target's position, not the position itself.
  const engine::Vector3 centre = orbit->target->position() + engine::Vector3(0.0f, orbit->lookHeight, 0.0f);
  EXPECT_NEAR(glm::length(after - centre), orbit->distance, 1e-3f) << "the camera stays on its sphere";
  EXPECT_GT(glm::length(after - before), 0.5f);
  // The dot product of two unit vectors is 1 when they point the same way, so the camera must look
  // straight at the centre after the turn.
  EXPECT_NEAR(glm::dot(orbit->transform()->forward(), glm::normalize(centre - after)), 1.0f, 1e-4f);
}

TEST_F(GarageWindowTest, APageWithFewerThanThreeCarsHidesTheEmptyPlaces) {
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  GaragePageData page = Cars()->GetGaragePageList()[0];
  page.CarDataList->pop_back();
  UIGarageCarPageCell* cell = Page(w, 0);
  // The cell was already filled with three cars when the window opened, so this second Fill has to
  // hide a place that was showing. 100010 is passed as the selected car and is the first on the
  // page.
  cell->Fill(0, page, 100010);
  EXPECT_TRUE(cell->Item(0)->gameObject()->activeSelf());
  EXPECT_TRUE(cell->Item(1)->gameObject()->activeSelf());
  EXPECT_FALSE(cell->Item(2)->gameObject()->activeSelf());
  EXPECT_EQ(cell->highlightIndex, 0);
}

TEST_F(GarageWindowTest, TheRenderTextureLivesWhileTheWindowIsShown) {
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  // The world's camera is created and tagged before the garage opens, so that the window can find
  // it and switch off its drawing.
  eye->setTag("MainCamera");
  engine::Camera* world = eye->AddComponent<engine::Camera>();
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  UIGarageStage* stage = w->stage();
  ASSERT_NE(stage->texture(), nullptr);
  EXPECT_EQ(stage->texture()->width(), 512) << "880 reference units are 440 pixels on this screen";
  // The sides fit rounding up to a power of two, held between 256 and 1024: 100 gives 256, 440
  // gives 512, 880 gives 1024, and 3000 stops at 1024.
  for (auto [pixels, side] : {std::pair{100.0f, 256}, {440.0f, 512}, {880.0f, 1024}, {3000.0f, 1024}})
    EXPECT_EQ(UIGarageStage::TextureSizeFor(pixels), side) << pixels;
  EXPECT_EQ(w->carImage->texture(), stage->texture());
  EXPECT_TRUE(stage->targetCamera->gameObject()->activeSelf());
  EXPECT_EQ(world->cullingMask(), 0u) << "the world behind the garage is not drawn";
  CloseGarage();
  EXPECT_EQ(world->cullingMask(), ~0u);
  // The stage is still read after the window has closed, so it has to outlive the closing even
  // though its texture does not.
  EXPECT_EQ(stage->texture(), nullptr);
  EXPECT_FALSE(stage->targetCamera->gameObject()->activeSelf());
}

// The software renderer pays for every blended pixel: the garage's wall and floor are camera
// clears, and the world's own canvases (hints and texts over the road) go with the world.
TEST_F(GarageWindowTest, TheBackdropIsClearedAndTheRoadsCanvasesWaitBehindTheGarage) {
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->setTag("MainCamera");
  engine::Camera* world = eye->AddComponent<engine::Camera>();
  // A green sky differs clearly from black or white, so finding it again after closing shows that
  // the camera's own colour was restored.
  const engine::Color sky{0.1f, 0.8f, 0.2f, 1.0f};
  world->setBackgroundColor(sky);
  auto* hint = engine::GameObject::Create("RoadHint")->AddComponent<engine::ui::Canvas>();
  hint->sortingOrder = -5;
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(hint->enabled());
  // The tolerance of 0.02 is about five steps of an 8-bit channel, which absorbs rounding in the
  // rendered picture. Alpha is not compared.
  auto near = [](const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  };
  const ui_test::Pixels shown = Render();
  // The left edge, beside the counters and the cards: above and below the floor's edge.
  const int edge = static_cast<int>(w->floorTop * kHeight);
  EXPECT_TRUE(near(shown.At(4, edge + 40), w->wallColor));
  EXPECT_TRUE(near(shown.At(4, kHeight - 40), w->wallColor));
  EXPECT_TRUE(near(shown.At(4, edge - 40), w->floorColor));
  CloseGarage();
  EXPECT_TRUE(hint->enabled());
  EXPECT_TRUE(near(world->backgroundColor(), sky));
  engine::GameObject* floor = engine::GameObject::Find("GarageFloorCamera");
  EXPECT_TRUE(!floor || !floor->activeInHierarchy()) << "the floor goes with the garage";
}

TEST_F(GarageWindowTest, TheCarsCameraDrawsOnlyUntilItsLatestChangeIsOnTheTexture) {
  renderer().setAutoRender(false);  // frames are drawn only when asked for, as headless runs do
  UIGarageWindow* w = OpenGarage();
  ASSERT_NE(w, nullptr);
  UIGarageStage* stage = w->stage();
  // Frames pass without a picture being drawn. The stage must go by whether its latest change was
  // rendered, not by how many frames have gone by; otherwise the texture would stay out of date.
  Frames(3);
  EXPECT_TRUE(stage->drawing()) << "nothing drawn yet: the picture is still owed";
  Render();
  // The stage needs one more frame after the drawing to notice that its picture is done and to
  // stop.
  Frames(1);
  EXPECT_FALSE(stage->drawing()) << "a still car is not drawn again";
  const engine::Vector3 eye = stage->orbit->transform()->position();
  Frames(5);
  EXPECT_FALSE(stage->drawing());

  // A turn with no frame drawn for a while (a headless run draws only for its screenshots).
  w->OnModelDrag(40.0f);
  Frames(4);
  EXPECT_TRUE(stage->drawing());
  EXPECT_GT(glm::length(stage->orbit->transform()->position() - eye), 0.1f);
  Render();
  Frames(1);
  EXPECT_FALSE(stage->drawing());
  // Another car in view is drawn once more.
  Page(w, 0)->Item(2)->carToggle->Tap();
  Frames(1);
  EXPECT_TRUE(stage->drawing());
}

}  // namespace
