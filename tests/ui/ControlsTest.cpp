/*
 * Drives buttons, toggles and sliders with simulated taps and drags on a canvas whose origin is
 * its centre, then compares their state with what their listeners were told. Listeners are added
 * after the controls are set up, so they record only what the gestures and later changes cause.
 * The toggle tests share one group, which decides what a tap on a member may do to the others.
 */
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ControlsTest : public ui_test::UiTest {
 protected:
  // The starting state is set silently before the toggle joins the group, so building a row raises
  // no change events.
  Toggle* MakeToggle(GameObject* parent, Vector2 pos, ToggleGroup* group, bool on) {
    Image* img = MakeImage("Toggle", parent, pos, {150, 150});
    Image* check = MakeImage("Check", img->gameObject(), {0, 0}, {100, 100});
    auto* t = img->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    t->SetIsOnWithoutNotify(on);
    t->setGroup(group);
    return t;
  }
};

TEST_F(ControlsTest, ButtonsClickOnlyWhileInteractable) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  auto* button = MakeImage("Button", canvas, {0, 0}, {300, 150})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);

  button->setInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->GetComponent<Image>()->color(), button->disabledColor);

  button->setInteractable(true);
  // The button is interactable again here, so the ignored tap comes from the group on its parent
  // canvas.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleGroupsKeepOneOn) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle(canvas, {-300, 0}, group, true);
  Toggle* b = MakeToggle(canvas, {0, 0}, group, false);
  Toggle* c = MakeToggle(canvas, {300, 0}, group, false);
  std::vector<std::pair<char, bool>> changes;
  a->onValueChanged.Add([&](bool v) { changes.push_back({'a', v}); });
  b->onValueChanged.Add([&](bool v) { changes.push_back({'b', v}); });
  c->onValueChanged.Add([&](bool v) { changes.push_back({'c', v}); });

  Tap({0, 0});
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(c->isOn());
  EXPECT_FALSE(a->graphic->gameObject()->activeSelf());
  EXPECT_TRUE(b->graphic->gameObject()->activeSelf());
  // The old toggle reports off before the new one reports on, and the untouched third one reports
  // nothing.
  EXPECT_EQ(changes, (std::vector<std::pair<char, bool>>{{'a', false}, {'b', true}}));

  // Tapping the one that is on does not leave the group empty.
  Tap({0, 0});
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(group->ActiveToggle(), b);

  // The same tap that was refused above now turns the toggle off and leaves the group empty.
  group->allowSwitchOff = true;
  Tap({0, 0});
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SlidersFollowTheFingerWithinTheirRange) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  Image* track = MakeImage("Slider", canvas, {0, 0}, {800, 60});
  Image* fill = MakeImage("Fill", track->gameObject(), {0, 0}, {0, 0});
  auto* fillRt = fill->GetComponent<RectTransform>();
  // The fill starts with no width at the left edge and stretches over the full height; the slider
  // then shows its value by moving the right anchor.
  fillRt->setAnchorMin({0, 0});
  fillRt->setAnchorMax({0, 1});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = fillRt;
  slider->minValue = 0;
  slider->maxValue = 10;
  float reported = -1;
  slider->onValueChanged.Add([&](float v) { reported = v; });

  // The track runs from -400 to 400, so x = 200 is (200 + 400) / 800 = 0.75 of the way, or 7.5 on
  // a range of 0 to 10.
  Tap({200, 0});  // three quarters along
  EXPECT_NEAR(slider->value(), 7.5f, 0.05f);
  EXPECT_NEAR(reported, slider->value(), 1e-5f);
  EXPECT_NEAR(fillRt->anchorMax().x, 0.75f, 0.01f);

  slider->wholeNumbers = true;
  Drag({200, 0}, {-1000, 0});  // past the left end
  EXPECT_EQ(slider->value(), 0.0f);
  // Values set in code follow the same rules as the finger: 3.4 rounds to 3, and 42 is held at the
  // maximum of 10.
  slider->setValue(3.4f);
  EXPECT_EQ(slider->value(), 3.0f);
  slider->setValue(42.0f);
  EXPECT_EQ(slider->value(), 10.0f);
}

}  // namespace
