/*
 * Drives MapObject through a counting subclass in a test scene stepped frame by frame. Activation
 * passes through CanActivate and the two hooks, while moves, rotations and scalings run over
 * several frames, take their first step inside the call and report completion one frame after the
 * end value is shown. The last test places objects around a player to fix the limits of
 * IsNearPlayer.
 */
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "game/core/AppConst.h"
#include "game/stage/MapObject.h"
#include "tests/support/SceneFixture.h"

using engine::Vector3;
using Korvane::MapObject;

namespace {

// Counts the hook calls and opens the inherited hideOnAwake and movementCurve to the tests. Show
// and Hide do not call the base versions, so the counters are their whole effect.
class Counting : public engine::Script<Counting, MapObject> {
 public:
  int shown = 0, hidden = 0, activated = 0, deactivated = 0;
  bool allow = true;
  bool activeDuringOnDeactivate = false;
  void Show() override { ++shown; }
  void Hide() override { ++hidden; }
  bool CanActivate() override { return allow; }
  void OnActivate() override { ++activated; }
  void OnDeactivate() override {
    ++deactivated;
    // Read inside the hook, because after Deactivate returns the object is inactive whichever
    // order was used.
    activeDuringOnDeactivate = gameObject()->activeSelf();
  }
  void SetHideOnAwake() { hideOnAwake = true; }
  void SetCurve(const engine::AnimationCurve& c) { movementCurve = c; }
};

class MapObjects : public testing_support::SceneTest {
 protected:
  Counting* Make(const std::string& name = "obj") { return engine::GameObject::Create(name)->AddComponent<Counting>(); }
};

TEST_F(MapObjects, ActivationRespectsCanActivateAndDeactivationReturnsTheObject) {
  Counting* o = Make();
  o->gameObject()->SetActive(false);
  // A refused activation must leave no trace: the object stays inactive and its kind stays Null,
  // although Taxi was passed.
  o->allow = false;
  o->Activate(Korvane::SpawnerType::Taxi);
  EXPECT_FALSE(o->gameObject()->activeSelf());
  EXPECT_EQ(o->MySpawnerType(), Korvane::SpawnerType::Null);
  o->allow = true;
  o->Activate(Korvane::SpawnerType::Taxi);
  EXPECT_TRUE(o->gameObject()->activeSelf());
  EXPECT_EQ(o->activated, 1);
  EXPECT_EQ(o->MySpawnerType(), Korvane::SpawnerType::Taxi);
  o->Deactivate();
  EXPECT_TRUE(o->activeDuringOnDeactivate) << "the clean-up runs before the object goes";
  EXPECT_FALSE(o->gameObject()->activeSelf());
  // Without an argument Activate keeps the earlier kind, so the object is still a Taxi.
  o->Activate();
  EXPECT_EQ(o->activated, 2);
  EXPECT_EQ(o->MySpawnerType(), Korvane::SpawnerType::Taxi);
}

TEST_F(MapObjects, HideOnAwakeHidesAtCreation) {
  auto tmpl = engine::GameObject::CreateDetached("t");
  // The flag goes on the template because it has to be in place when the copy wakes inside
  // Instantiate. Setting it on the finished copy would be too late.
  tmpl->AddComponent<Counting>()->SetHideOnAwake();
  auto* copy = engine::Object::Instantiate(tmpl.get())->GetComponent<Counting>();
  EXPECT_EQ(copy->hidden, 1);
  EXPECT_EQ(Make()->hidden, 0);
}

TEST_F(MapObjects, AnimatedMoveReachesTheEndAndFinishesTheFrameAfter) {
  Counting* o = Make();
  int finished = 0;
  int finishedAtFrame = -1;
  o->MoveWorldPos(Vector3(0, 0, 0), Vector3(10, 0, 0), 0.5f, [&] {
    ++finished;
    finishedAtFrame = engine::Time::frameCount();
  });
  EXPECT_EQ(o->MyWorldPos(), Vector3(0, 0, 0)) << "the first step runs with this frame's (zero) time";
  // At 60 frames a second, 15 frames are 0.25 s, half of the 0.5 s move, so x is half of 10.
  Frames(15);  // 0.25 s
  EXPECT_NEAR(o->MyWorldPos().x, 5.0f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(o->MyWorldPos().x, 10.0f, 1e-3f);
  EXPECT_EQ(finished, 0) << "the end value is shown for one frame first";
  int endFrame = engine::Time::frameCount();
  // One more frame would be enough for the callback. The extra two show that it is not called
  // again.
  Frames(3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(finishedAtFrame, endFrame + 1);
  EXPECT_EQ(o->MyWorldPos(), Vector3(10, 0, 0));
}

TEST_F(MapObjects, CurvesEaseAndANewMoveReplacesTheRunningOne) {
  Counting* o = Make();
  // The value reaches 1 at time 0.5 and stays there, so a one-second move is at its target after
  // 30 frames.
  o->SetCurve(engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}));
  o->MoveLocalPos(Vector3(0, 8, 0), 1.0f);
  Frames(30);
  EXPECT_NEAR(o->MyLocalPos().y, 8.0f, 1e-3f) << "the object's own curve reaches the end at half time";

  int firstDone = 0;
  o->MoveLocalPos(Vector3(0, 0, 0), 1.0f, [&] { ++firstDone; });
  Frames(10);
  engine::AnimationCurve linear = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Taken before the new move starts, since that move sets out from wherever the interrupted one
  // left the object.
  Vector3 from = o->MyLocalPos();
  o->MoveLocalPos(linear, Vector3(0, 20, 0), 1.0f);
  Frames(30);
  // The starting step already counts the frame it was started in: 31 steps of 1/60 s.
  EXPECT_NEAR(o->MyLocalPos().y, from.y + (20 - from.y) * 31 / 60.0f, 1e-3f) << "a given curve is used";
  // The new move has now had 70 frames, more than its 60, and the replaced one would have ended by
  // now too, so a zero count means that it was really dropped.
  Frames(40);
  EXPECT_EQ(firstDone, 0) << "a replaced move never finishes";
  EXPECT_NEAR(o->MyLocalPos().y, 20.0f, 1e-3f);

  int scaled = 0;
  // The target is set within the call, but the callback still waits for the next frame, as it does
  // for longer changes.
  o->ChangeScale(Vector3(3, 3, 3), 0.0f, [&] { ++scaled; });
  EXPECT_EQ(o->MyScale(), Vector3(3, 3, 3)) << "a zero duration ends at the first step";
  EXPECT_EQ(scaled, 0);
  Frames(1);
  EXPECT_EQ(scaled, 1);
}

TEST_F(MapObjects, RotationAndScaleFamiliesRunSideBySide) {
  Counting* o = Make();
  o->UpdateWorldRotation(Vector3(0, 90, 0), 0.5f);
  o->ChangeScale(Vector3(1, 1, 1), Vector3(2, 2, 2), 0.5f);
  // Half a second is 30 frames, and one more is run for good measure. Both changes arrive, so
  // starting the scaling did not cancel the rotation. A yaw of 90 degrees turns forward from +z to
  // +x.
  Frames(31);
  EXPECT_NEAR(o->Forward().x, 1.0f, 1e-4f);
  EXPECT_NEAR(o->MyScale().y, 2.0f, 1e-4f);
  o->UpdateLocalRotation(Vector3(0, 0, 0));
  EXPECT_NEAR(o->Forward().z, 1.0f, 1e-5f);
}

TEST_F(MapObjects, NearThePlayerIsFiftyAheadToThreeBehind) {
  Counting* o = Make();
  EXPECT_FALSE(o->IsNearPlayer()) << "no player";
  auto* player = engine::GameObject::Create("Player");
  // Both limits are exclusive: the object is near while its z minus the player's lies between -3
  // and 50, so 49.9 counts and 50 does not.
  struct Case {
    float objectZ;
    bool near;
  } cases[] = {{0, true}, {49.9f, true}, {50, false}, {-2.9f, true}, {-3, false}, {120, false}};
  for (const auto& c : cases) {
    o->MoveWorldPos(Vector3(0, 0, c.objectZ));
    EXPECT_EQ(o->IsNearPlayer(), c.near) << c.objectZ;
  }
  // The distance is relative: z 120 was too far from a player at 0, but is only 20 ahead of one at
  // 100. The sideways offset of 5 does not prevent a match.
  player->transform()->setPosition({0, 0, 100});
  o->MoveWorldPos(Vector3(5, 0, 120));
  EXPECT_TRUE(o->IsNearPlayer());
  AppConst::IsStageEditor = true;
  EXPECT_FALSE(o->IsNearPlayer()) << "never in the stage viewer";
  // The flag is static and outlives the test, so it has to be put back for those that follow.
  AppConst::IsStageEditor = false;
}

}  // namespace
