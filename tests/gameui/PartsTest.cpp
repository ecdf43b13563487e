/*
 * Exercises the small UI components one at a time on a shared canvas: animated parts, buttons,
 * texts, dialogs, page dots, switches, drags and hint texts. Tests place an element, add the
 * component, start it and step frames, checking values partway and at the end. Several components
 * do work when they wake, so their objects are kept inactive until the fields are set. Durations
 * turn into frames at 60 a second, and that is where the frame counts come from.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/services/Haptics.h"
#include "game/ui/Dialog.h"
#include "game/ui/ImageParts.h"
#include "game/ui/SwitchImage.h"
#include "game/ui/TabDot.h"
#include "game/ui/TextParts.h"
#include "game/ui/UIDragHandler.h"
#include "game/ui/UIWarnTip.h"
#include "tests/gameui/GameUiFixture.h"

using namespace engine;
using namespace Korvane;

namespace {

class PartsTest : public gameui_test::GameUiTest {
 protected:
  // The base constructor has already selected the assets by the time this canvas is made.
  PartsTest() { canvas = MakeCanvas("Canvas", 1); }
  // For components that need nothing prepared before they are added. Tests that depend on the
  // moment of waking build an inactive object by hand instead.
  template <class T>
  T* Part(const std::string& name, Vector2 pos = {0, 0}, Vector2 size = {200, 100}) {
    GameObject* go = MakeElement(name, canvas, pos, size);
    return go->AddComponent<T>();
  }
  // Called before the part that animates the text is added, so that the part finds the text, with
  // its colour, on its object.
  ui::Text* AddText(GameObject* go, const Color& c = Color::white()) {
    auto* t = go->AddComponent<ui::Text>();
    t->setColor(c);
    return t;
  }
  GameObject* canvas;
};

TEST_F(PartsTest, MovesFollowTheirCurveAndCallBackOnce) {
  auto* p = Part<uGUIParts>("Mover", {0, 0});
  int done = 0;
  p->MovePosition({0, 0}, {300, 0}, 0.5f, AnimationCurve::Linear(0, 0, 1, 1), [&] { ++done; });
  Frames(15);  // the first step ran at once, outside a frame, with no time passed
  // 15 of the move's 30 frames have passed, so the linear curve stands at half of 300.
  EXPECT_NEAR(p->rect()->anchoredPosition().x, 150.0f, 1.0f);
  Frames(15);
  EXPECT_EQ(p->rect()->anchoredPosition(), Vector2(300, 0));
  EXPECT_EQ(done, 1);
  Frames(5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(p->isMoving());

  // A new move of the same kind replaces the running one, whose callback never comes.
  int first = 0, second = 0;
  p->MovePosition({0, 0}, 1.0f, [&] { ++first; });
  Frames(10);
  p->MovePosition({0, 500}, 0.0f, [&] { ++second; });  // no duration: done on its first step
  // The first move had 50 of its 60 frames left. Running 70 more gives it time to finish, so if it
  // had survived, its counter would rise or the position would end at 0 instead of 500.
  Frames(70);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(p->rect()->anchoredPosition(), Vector2(0, 500));

  // Scale and rotation run beside a move; a turn replaces only the z angle.
  p->transform()->setLocalEulerAngles({10, 20, 0});
  p->ChangeScale({2, 2, 2}, 0.25f);
  // The two 99s are there to be ignored: x has to stay at the 10 set above while z goes to 90.
  p->Rotate({99, 99, 90}, 0.25f);
  // 0.25 s is 15 frames; the other five are margin.
  Frames(20);
  EXPECT_NEAR(p->transform()->localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(p->transform()->localEulerAngles().z, 90.0f, 0.01f);
  EXPECT_NEAR(p->transform()->localEulerAngles().x, 10.0f, 0.01f);
}

TEST_F(PartsTest, ActivationIsGatedAndHideOnAwakeHides) {
  // Stands in for a part with a condition of its own, so the test can refuse and then allow
  // activation.
  struct Gated : Script<Gated, ImageParts> {
    bool allow = false;
    bool CanActivate() override { return allow; }
  };
  GameObject* go = MakeElement("Gated", canvas, {0, 0}, {100, 100});
  go->AddComponent<ui::Image>();
  // Inactive before the component is added, so it does not wake until an activation is allowed.
  // That leaves time to set hideOnAwake.
  go->SetActive(false);
  auto* g = go->AddComponent<Gated>();
  g->hideOnAwake = true;
  g->Activate();
  // A refused activation leaves the object inactive, so the part has still not woken.
  EXPECT_FALSE(go->activeSelf());
  g->allow = true;
  g->Activate();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(g->IsActive);
  EXPECT_FALSE(go->GetComponent<ui::Image>()->enabled());  // hidden when it woke
  EXPECT_EQ(g->Width, 100.0f);
  g->Deactivate();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(g->IsActive);
}

TEST_F(PartsTest, ButtonPartsDipTheirImageThenReportTheTap) {
  GameObject* go = MakeElement("Button", canvas, {0, 0}, {300, 150});
  go->AddComponent<ui::Image>();
  GameObject* inner = MakeElement("Image", go, {0, 0}, {300, 150});
  inner->AddComponent<ui::Image>();
  auto* innerParts = inner->AddComponent<ImageParts>();
  // The curve ends at 0 where it began, so the image is back at its own place when the dip is
  // over.
  innerParts->movementCurve = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});  // down and back
  auto* button = go->AddComponent<ButtonParts>();
  button->buttonImage = innerParts;
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  Tap({0, 0});
  EXPECT_EQ(clicks, 0);  // the dip is still running
  EXPECT_LT(innerParts->rect()->anchoredPosition().y, -1.0f);
  // No duration is set here, so the test relies on the part's own dip ending within these frames.
  Frames(8);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(innerParts->rect()->anchoredPosition().y, 0.0f, 1e-3f);

  // Without the animation there is nothing to wait for, and the click is counted by the time Tap
  // returns.
  button->useAniamtion = false;
  // One tap is taken and later ones are ignored until Enable: the count goes 1, 2, 2, 3.
  button->isOnlyOnce = true;
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
  Tap({0, 0});  // only once
  EXPECT_EQ(clicks, 2);
  button->Enable();
  Tap({0, 0});
  EXPECT_EQ(clicks, 3);
}

TEST_F(PartsTest, IconsVibrateWhenTapped) {
  Tessaly::HapticsManager::SetHapticsActive(true);
  // The record of played haptics is static, so entries from earlier taps have to go first.
  Tessaly::HapticsManager::ClearPlayed();
  GameObject* go = MakeElement("Icon", canvas, {0, 0}, {150, 150});
  go->AddComponent<ui::Image>();
  auto* icon = go->AddComponent<IconParts>();
  int taps = 0;
  icon->onClick.Add([&] { ++taps; });
  Tap({0, 0});
  icon->vibrateOnTap = false;
  Tap({0, 0});
  EXPECT_EQ(taps, 2);
  // Two taps but one entry: switching vibration off silences the second tap without losing its
  // click.
  EXPECT_EQ(Tessaly::HapticsManager::played(), std::vector<Tessaly::HapticTypes>{Tessaly::HapticTypes::LightImpact});
}

TEST_F(PartsTest, TextColourAnimations) {
  const Color red{1, 0, 0, 1};
  GameObject* fadeObject = MakeElement("Fade", canvas, {0, 0}, {100, 100});
  AddText(fadeObject, red);
  fadeObject->SetActive(false);
  auto* fade = fadeObject->AddComponent<FadeInText>();
  fade->Activate();
  EXPECT_LT(fade->text->color().a, 0.1f);
  // The fade keeps its default length, which has to fit into these 31 frames. The end colour is
  // compared exactly, so the fade has to land on the original red.
  Frames(31);
  EXPECT_EQ(fade->text->color(), red);

  GameObject* flashObject = MakeElement("Flash", canvas, {0, 0}, {100, 100});
  AddText(flashObject, red);
  auto* flash = flashObject->AddComponent<FrashingText>();
  flash->frashDuration = 0.3f;
  flash->Activate();
  float lowest = 1.0f;
  // Sampling every frame finds the low point without having to know which frame it falls on.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    lowest = std::min(lowest, flash->text->color().a);
  }
  EXPECT_LT(lowest, 0.1f);  // went transparent...
  Frames(2);
  EXPECT_GT(flash->text->color().a, 0.8f);  // ...and came back
  // Stopping restores the original colour, whatever alpha the flash had reached.
  flash->Deactivate();
  EXPECT_FALSE(flash->flashing());
  EXPECT_EQ(flash->text->color(), red);
}

TEST_F(PartsTest, MessagesRiseIntoPlaceAndFade) {
  GameObject* go = MakeElement("Message", canvas, {0, 300}, {400, 100});
  AddText(go);
  auto* m = go->AddComponent<Message>();
  // Alpha runs against this curve: 0 at the start is opaque, and halfway through both stand at
  // 0.5.
  m->colorCurve = AnimationCurve::Linear(0, 0, 1, 1);
  m->Display("Near miss!", 1.0f);
  EXPECT_EQ(m->text->text(), "Near miss!");
  // The text starts more than 140 units under its resting place, so below y 160.
  EXPECT_LT(m->rect()->anchoredPosition().y, 300.0f - 140.0f);
  Frames(30);
  EXPECT_NEAR(m->text->color().a, 0.5f, 0.05f);
  m->Display("Again!", 1.0f);  // restarts from below, opaque
  EXPECT_GT(m->text->color().a, 0.95f);
  // One frame more than the second it lasts. The position has to be exactly the 300 it was placed
  // at, although the restart came while the first rise was still under way.
  Frames(61);
  EXPECT_EQ(m->rect()->anchoredPosition(), Vector2(0, 300));
  EXPECT_FALSE(m->text->enabled());
}

TEST_F(PartsTest, DialogsTurnTheSeparatorIntoLineBreaks) {
  const std::pair<std::string, std::string> cases[] = {
      {"First line \xC2\xA5n Second line", "First line\nSecond line"},
      {"No separator here", "No separator here"},
      {"a \xC2\xA5n b \xC2\xA5n c", "a\nb\nc"},
      {"\xC2\xA5n without spaces", "\xC2\xA5n without spaces"},
  };
  // The separator counts only with a space on both sides, and those spaces go with it: the third
  // case becomes a, b and c on three lines with no blanks left. The last case has no space in
  // front, so it stays as it is.
  for (const auto& [in, out] : cases) EXPECT_EQ(Dialog::FormatMessage(in), out) << in;

  GameObject* go = MakeElement("Dialog", canvas, {0, 0}, {600, 400});
  GameObject* text = MakeElement("Text", go, {0, 0}, {500, 300});
  AddText(text);
  auto* parts = text->AddComponent<TextParts>();
  // Keeps the dialog from waking until messageText is set; by the time it is active it has
  // gathered the one text part below it.
  go->SetActive(false);
  auto* dialog = go->AddComponent<Dialog>();
  dialog->messageText = text->GetComponent<ui::Text>();
  go->SetActive(true);
  EXPECT_EQ(dialog->parts().size(), 1u);
  EXPECT_FALSE(parts->text->enabled());  // starts hidden
  dialog->Show("Hold to drive \xC2\xA5n Lift to stop");
  EXPECT_TRUE(parts->text->enabled());
  EXPECT_EQ(parts->text->text(), "Hold to drive\nLift to stop");
  EXPECT_EQ(parts->text->Layout(0.5f).lines.size(), 2u);
}

TEST_F(PartsTest, SmallHelpers) {
  // Page dots.
  GameObject* dots = MakeElement("Dots", canvas, {0, -800}, {400, 40});
  ui::Image* dot = MakeImage("Dot", dots, {0, 0}, {30, 30});
  auto* tab = dots->AddComponent<TabDot>();
  tab->dotTemplate = dot->gameObject();
  tab->Prepare(4);
  // The index counts from zero, so 2 is the third dot.
  tab->UpdateState(2);
  ASSERT_EQ(tab->dots().size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(tab->dots()[i]->GetComponent<ui::Image>()->color(), i == 2 ? tab->currentColor : tab->otherColor);
  tab->Prepare(2);
  // Gives the four dots of the first Prepare time to go before the children are counted.
  Frames(1);
  EXPECT_EQ(tab->dots().size(), 2u);
  EXPECT_EQ(dots->transform()->childCount(), 3);  // the template and two dots

  // Switches.
  auto* sw = Part<SwitchImage>("Switch");
  auto on = Sprite::Load("UI/Sprites/button_green"), off = Sprite::Load("UI/Sprites/button_red");
  sw->image = sw->gameObject()->AddComponent<ui::Image>();
  sw->onSprite = on;
  sw->offSprite = off;
  sw->onObj = MakeElement("On", canvas, {0, 0}, {1, 1});
  sw->offObj = MakeElement("Off", canvas, {0, 0}, {1, 1});
  // The sprite and the pair of objects are switched by separate calls, so a caller that uses both
  // has to pass the status twice.
  sw->SwitchImageByStatus(false);
  sw->SwitchObjByStatus(false);
  EXPECT_EQ(sw->image->sprite(), off);
  EXPECT_FALSE(sw->onObj->activeSelf());
  EXPECT_TRUE(sw->offObj->activeSelf());
  sw->SwitchImageByStatus(true);
  EXPECT_EQ(sw->image->sprite(), on);

  // Drags report their horizontal movement.
  GameObject* pad = MakeElement("Pad", canvas, {0, 400}, {800, 400});
  pad->AddComponent<ui::Image>();
  auto* drag = pad->AddComponent<UIDragHandler>();
  // A drag may arrive in several steps, so their sum is compared rather than a single value.
  float total = 0;
  drag->onDrag.Add([&](float dx) { total += dx; });
  Drag({-200, 400}, {200, 400});
  EXPECT_NEAR(total, 200.0f, 1.0f);  // 400 units are 200 screen pixels
}

TEST_F(PartsTest, WarnTipsShowOneOfTheTenHints) {
  UseEnglish();
  std::set<int> seen;
  // With ten equally likely hints, 40 draws would miss a given one about 1.5% of the time (0.9 to
  // the power 40). Fixed seeds make the outcome the same on every run.
  for (int seed = 1; seed <= 40; ++seed) {
    // Seeded before the component exists, so the pick depends on this seed and not on earlier
    // draws.
    Random::InitState(seed);
    GameObject* go = MakeElement("Warn", canvas, {0, 0}, {600, 200});
    auto* text = AddText(go);
    auto* warn = go->AddComponent<UIWarnTip>();
    Frames(1);
    EXPECT_GE(warn->shownId(), UIWarnTip::START_ID);
    EXPECT_LE(warn->shownId(), UIWarnTip::END_ID);
    EXPECT_EQ(text->text(), Localization::Instance()->GetString(warn->shownId()));
    seen.insert(warn->shownId());
    // Removed at once, so the next seed starts without the old hint on the canvas.
    Object::DestroyImmediate(go);
  }
  EXPECT_TRUE(seen.count(UIWarnTip::END_ID)) << "the last hint is included";
}

}  // namespace
