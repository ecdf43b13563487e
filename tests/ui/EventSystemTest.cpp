/*
 * Sends mouse taps and drags through the real input queue and checks which object receives which
 * pointer event. Tap and Drag queue the input and run frames, so the event system has handled it
 * by the time they return. Buttons count clicks through callbacks, while a recording script keeps
 * the order of events. The pointer stays where the last gesture left it, so a later tap in the
 * same test starts from that hover state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Records every pointer event it gets.
class Recorder : public Script<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> log;
  Vector2 dragged{0.0f};
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  // Left out of the log, since the number of moves depends on how many steps a drag takes. The sum
  // of the deltas, in screen pixels, does not.
  void OnDrag(PointerEventData& e) override { dragged += e.delta; }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

class EventSystemTest : public ui_test::UiTest {};

TEST_F(EventSystemTest, ATapOnAnUpperCanvasNeverReachesALowerOne) {
  GameObject* lower = MakeCanvas("Lower", 1);
  GameObject* upper = MakeCanvas("Upper", 2);
  auto* lowerButton = MakeImage("LowerButton", lower, {0, 0}, {600, 600})->gameObject()->AddComponent<Button>();
  auto* upperButton = MakeImage("UpperButton", upper, {100, 0}, {200, 200})->gameObject()->AddComponent<Button>();
  int lowerClicks = 0, upperClicks = 0;
  lowerButton->onClick.Add([&] { ++lowerClicks; });
  upperButton->onClick.Add([&] { ++upperClicks; });

  // The upper button spans x 0 to 200 and the lower one -300 to 300, so the point is inside both.
  // The next tap at -200 is inside the lower one alone.
  Tap({100, 0});  // both overlap here
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);

  Tap({-200, 0});  // only the lower one
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 1);

  // The upper canvas drawn below the lower one now: the lower one is on top.
  upper->GetComponentInChildren<Camera>()->setDepth(0);
  // The same point as the first tap, but the upper camera's depth is now 0 against 1. The order
  // has to follow the current depth, not the order of creation or the depth at creation.
  Tap({100, 0});
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 2);
}

TEST_F(EventSystemTest, ElementsThatDoNotTakeTapsLetThemThrough) {
  GameObject* lower = MakeCanvas("Lower", 1);
  GameObject* upper = MakeCanvas("Upper", 2);
  auto* below = MakeImage("Below", lower, {0, 0}, {400, 400})->gameObject()->AddComponent<Recorder>();
  Image* cover = MakeImage("Cover", upper, {0, 0}, {400, 400});

  // With the cover no longer a target, the ray goes on to the canvas below.
  cover->setRaycastTarget(false);
  Tap({0, 0});
  EXPECT_EQ(below->log, (std::vector<std::string>{"enter", "down", "up", "click"}));

  below->log.clear();
  cover->setRaycastTarget(true);
  cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap({0, 0});
  // No "enter" this time: the pointer never left the object after the first tap, and clearing the
  // log does not clear the hover state.
  EXPECT_EQ(below->log, (std::vector<std::string>{"down", "up", "click"}));

  // A plain image that takes taps stops them, though it handles none itself.
  below->log.clear();
  cover->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  Tap({0, 0});
  // The cover is now the topmost hit, so the hover moves away from the object below, and the press
  // and release don't reach it.
  EXPECT_EQ(below->log, (std::vector<std::string>{"exit"}));
}

TEST_F(EventSystemTest, EventsGoUpToTheFirstObjectThatHandlesThem) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  Image* button = MakeImage("Button", canvas, {0, 0}, {300, 150});
  auto* rec = button->gameObject()->AddComponent<Recorder>();
  MakeImage("Label", button->gameObject(), {0, 0}, {200, 80});  // the label is what the finger hits
  Tap({10, 10});
  // The label has no handler, so the events climb to its parent. Comparing the entire log also
  // shows that nothing is delivered twice.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(EventSystemTest, ADragTakesTheGestureFromAPress) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  Image* list = MakeImage("List", canvas, {0, 0}, {800, 800});
  auto* dragger = list->gameObject()->AddComponent<Recorder>();
  auto* button = MakeImage("Row", list->gameObject(), {0, 0}, {600, 150})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  // Row handles presses and List, its parent, handles drags. The gesture starts as a press on Row
  // and must pass to List once it has moved far enough, which cancels the click.
  Drag({0, 0}, {0, 200});
  EXPECT_EQ(clicks, 0);
  // An ASSERT, because back() on the next line needs a log that isn't empty.
  ASSERT_EQ(std::count(dragger->log.begin(), dragger->log.end(), "begin"), 1);
  EXPECT_EQ(dragger->log.back(), "end");
  // Five steps of 20 pixels each. The step that starts the drag must count too, or the sum would
  // be 80.
  EXPECT_NEAR(dragger->dragged.y, 100.0f, 1.0f);  // 200 units are 100 screen pixels
  EXPECT_FALSE(button->isPressed());

  // A move under the threshold is still a tap.
  Drag({0, 0}, {0, 8});
  // 8 units are 4 screen pixels, and the release is still over the same button.
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AWindowClosedByItsOwnTapLeavesNoDanglingTarget) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  auto* button = MakeImage("Close", canvas, {0, 0}, {200, 200})->gameObject()->AddComponent<Button>();
  GameObject* target = button->gameObject();
  // Destroys the button from inside its own click callback, while the event system is still
  // dealing with it as the target of the press.
  button->onClick.Add([target] { Object::Destroy(target); });
  Tap({0, 0});
  EXPECT_EQ(GameObject::Find("Close"), nullptr);
  // A press or hover target kept from the first tap would be used again here, after its object is
  // gone.
  Tap({0, 0});  // over nothing now
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

}  // namespace
