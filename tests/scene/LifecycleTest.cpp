/*
 * Steps a scene frame by frame and checks which script callbacks run, in what order, and when
 * objects really go away. Scripts append their callbacks to one shared list, which a test clears
 * after the setup it does not care about, then compares with the exact sequence expected from the
 * next action. Activation, enabling and reparenting are seen to act at once, while Start, the
 * fixed steps and destruction wait for Frames() to advance the world. A second group of tests
 * covers world systems that are created while the system hooks are running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "engine/scene/World.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Shared by all Recorder instances and not tied to one test, so the fixture has to empty it.
std::vector<std::string> g_calls;

// The name prefix lets one list show the order across several objects, such as a parent's
// OnDisable before its child's.
class Recorder : public Script<Recorder> {
 public:
  void Awake() override { g_calls.push_back(name() + ".Awake"); }
  void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
  void Start() override { g_calls.push_back(name() + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(name() + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(name() + ".Update"); }
  void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(name() + ".OnDestroy"); }
};

// Calls are recorded under the object's name.

/// Deactivates its own object from Awake, as some pooled objects do.
class SelfHider : public Script<SelfHider> {
 public:
  void Awake() override { gameObject()->SetActive(false); }
};

using Calls = std::vector<std::string>;

class LifecycleTest : public testing_support::SceneTest {
 protected:
  // gtest builds a new fixture for each test, so entries left by an earlier one are gone before
  // the body runs.
  LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, OrderOfTheFirstFrames) {
  GameObject* go = GameObject::Create("r");
  go->AddComponent<Recorder>();
  // On an active object both callbacks run inside AddComponent, before it returns. Start is left
  // for the first frame.
  EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Frames(1);  // 1/60 s: no fixed step yet (0.02 s)
  EXPECT_EQ(g_calls, (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Frames(1);  // 2/60 s passes 0.02
  EXPECT_EQ(g_calls, (Calls{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  GameObject::Create("r")->AddComponent<Recorder>();
  // Uses up Start and leaves game time at 1/60 = 0.0167 s, just short of the first fixed step. The
  // count below starts from there.
  Frames(1);
  g_calls.clear();
  Time::setTimeScale(0.05f);
  Frames(60);  // one real second = 0.05 s of game time: from 0.0167 to 0.0667 passes 0.02, 0.04, 0.06
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 3);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 60);
  g_calls.clear();
  // Update follows rendered frames and goes on at scale zero. Fixed steps follow game time, which
  // now stands still.
  Time::setTimeScale(0.0f);
  Frames(60);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 60);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c");
  // Parenting has to come before AddComponent: the child's own flag is still on, so without the
  // inactive parent Awake would run at once.
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty()) << "no Awake while the parent is inactive";
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  // No frame has run since the wake-up, so Start is still owed. Switching off and on again must
  // neither lose it nor run it early.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c.OnDisable", "c.OnEnable"})) << "Awake only once";
  g_calls.clear();
  Frames(1);  // 2/60 s: this frame has a fixed step, and Start comes before it
  EXPECT_EQ(g_calls, (Calls{"c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenEnabled) {
  GameObject* go = GameObject::Create("r");
  Recorder* r = go->AddComponent<Recorder>();
  // Awake and OnEnable have already run by now, but Start has not. A disabled component keeps it
  // pending however many frames pass.
  r->setEnabled(false);
  g_calls.clear();
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  r->setEnabled(true);
  // The third frame goes from 0.033 to 0.05 s and passes 0.04, hence exactly one FixedUpdate in
  // the list.
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("p");
  auto* child = GameObject::Create("c");
  child->transform()->SetParent(go->transform());
  // A Ref turns false once its object is destroyed, which a raw pointer cannot show, so it can be
  // tested after the frame.
  Ref<Recorder> parentRef(go->AddComponent<Recorder>());
  Ref<Recorder> childRef(child->AddComponent<Recorder>());
  Frames(1);
  g_calls.clear();
  Object::Destroy(go);
  EXPECT_TRUE(parentRef);
  EXPECT_EQ(GameObject::Find("c"), child) << "still there until the frame ends";
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  // The last frame's callbacks, then both disabled and destroyed.
  Calls tail(g_calls.end() - 4, g_calls.end());
  // The whole tree is disabled before any of it is destroyed, so an OnDisable can still reach
  // objects that are about to go. Within each pass the parent comes before the child.
  EXPECT_EQ(tail, (Calls{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
  GameObject* go = GameObject::Create("r");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  // The delay is 30 frames. Checking after 29 and after 31 keeps the test clear of rounding at
  // exactly 0.5 s.
  Frames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* go = GameObject::Create("r");
  Ref<Recorder> r(go->AddComponent<Recorder>());
  // Given a component, Destroy removes just that one; the object and its name stay.
  Object::Destroy(r.get());
  Object::Destroy(go->transform());  // refused with an error line
  Frames(1);
  EXPECT_FALSE(r);
  EXPECT_EQ(GameObject::Find("r"), go);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, AwakeThatDeactivatesStopsTheRest) {
  GameObject* go = GameObject::Create("r");
  // Both components must be added while the object is off, so that neither wakes yet and the later
  // SetActive(true) has to wake them in one pass, in the order they were added.
  go->SetActive(false);
  go->AddComponent<SelfHider>();
  go->AddComponent<Recorder>();
  // SelfHider's Awake switches the object off while this call is still waking components, so the
  // pass has to notice that before it reaches the Recorder.
  go->SetActive(true);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(g_calls.empty()) << "the recorder after it never woke";
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* go = GameObject::Create("r");
  go->AddComponent<Recorder>();
  g_calls.clear();
  // The object's own flag is untouched; only its state in the hierarchy changes. That alone is
  // enough for OnDisable.
  go->transform()->SetParent(hidden->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(g_calls, (Calls{"r.OnDisable"}));
}

}  // namespace

namespace {

struct LateSystem : engine::WorldSystem {
  explicit LateSystem(engine::World&) {}
  int frames = 0;
  void FrameStart() override { ++frames; }
};

struct MakerSystem : engine::WorldSystem {
  explicit MakerSystem(engine::World& w) : world(w) {}
  engine::World& world;
  void FrameStart() override {
    // Creating another system from inside a hook must not disturb the walk over systems.
    for (int i = 0; i < 3; ++i) world.system<LateSystem>();
  }
};

TEST_F(LifecycleTest, SystemsCreatedInsideAHookJoinFromTheNextHook) {
  // LateSystem is not requested here, so it can come only from MakerSystem's hook.
  world->system<MakerSystem>();
  Frames(3);
  ASSERT_NE(world->findSystem<LateSystem>(), nullptr);
  // It is created during frame 1's FrameStart and misses that call, then counts frames 2 and 3.
  EXPECT_EQ(world->findSystem<LateSystem>()->frames, 2);
}

}  // namespace
