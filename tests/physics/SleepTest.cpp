// Dynamic bodies still on static ground sleep, are carried asleep by MovePosition over the same
// ground, and wake for anything that could move them.

#include <functional>
#include <memory>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Mover;

namespace {

// The tests count physics steps. A crate put on the floor must still be awake after 5 steps, and
// the tests that start from a sleeper give it 40 steps to drop off first.
class SleepTest : public physics_test::PhysicsTest {
 protected:
  /// A crate that has come to rest on a wide floor.
  Rigidbody* RestingCrate(const std::string& name = "crate", const Vector3& at = Vector3(0, 0.5f, 0)) {
    // Only places the crate, already touching a floor whose top is at y = 0. It takes no steps, so
    // callers must step before expecting sleep. With rotation frozen the crate cannot tip, which
    // keeps the heights and edge distances in the tests exact.
    Rigidbody* rb = Body(Box(name, at));
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    return rb;
  }
  // The centre at y = -0.5 puts the top at y = 0 only while size.y is 1. Callers vary just the
  // width and depth.
  void Floor(const Vector3& size = Vector3(40, 1, 40)) { Box("floor", Vector3(0, -0.5f, 0), size); }
};

TEST_F(SleepTest, ABodyStillOnTheGroundSleepsWhereItIsButNotOneHeldUpByAnotherBody) {
  Floor();
  Rigidbody* crate = RestingCrate();
  Rigidbody* bottom = RestingCrate("bottom", Vector3(5, 0.5f, 0));
  Rigidbody* top = RestingCrate("top", Vector3(5, 1.5f, 0));
  Steps(5);
  EXPECT_FALSE(crate->IsSleeping());  // not still for long enough yet
  Steps(60);
  EXPECT_TRUE(crate->IsSleeping());
  EXPECT_EQ(crate->velocity(), V3::zero);
  const Vector3 rested = crate->position();
  Steps(100);
  // Compared exactly, not within a tolerance: a sleeper must not creep at all in 100 steps.
  EXPECT_EQ(crate->position(), rested);
  // The bottom crate touches the ground but also carries another body, so it has to stay awake as
  // well as the one on top.
  EXPECT_FALSE(bottom->IsSleeping());
  EXPECT_FALSE(top->IsSleeping());
  EXPECT_NEAR(top->position().y, 1.5f, 0.02f);
}

TEST_F(SleepTest, AnythingThatCouldMoveASleeperWakesIt) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody*)> act;
    // Whether one step after the act must also shift the crate. Turning gravity off or changing
    // the mass only wakes it.
    bool moves;
  };
  const Case cases[] = {
      {"velocity", [](Rigidbody* rb) { rb->setVelocity(Vector3(1, 0, 0)); }, true},
      {"impulse", [](Rigidbody* rb) { rb->AddForce(Vector3(2, 0, 0), ForceMode::Impulse); }, true},
      {"force", [](Rigidbody* rb) { rb->AddForce(Vector3(0, 100, 0)); }, true},
      {"teleport", [](Rigidbody* rb) { rb->setPosition(Vector3(0, 3, 0)); }, true},
      {"gravity off", [](Rigidbody* rb) { rb->setUseGravity(false); }, false},
      {"mass", [](Rigidbody* rb) { rb->setMass(2.0f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Destroys the old world before the new one is built. Assigning alone would construct the new
    // World while the old one still existed.
    world.reset();  // each case in a world of its own
    Time::Reset();
    world = std::make_unique<World>();
    Floor();
    Rigidbody* crate = RestingCrate();
    Steps(40);
    ASSERT_TRUE(crate->IsSleeping());
    const Vector3 rested = crate->position();
    c.act(crate);
    // A single step, because a crate that was woken but not moved could settle and fall asleep
    // again if given more.
    Steps(1);
    EXPECT_FALSE(crate->IsSleeping());
    if (c.moves) {
      EXPECT_GT(V3::Distance(crate->position(), rested), 0.01f);
    }
  }
}

TEST_F(SleepTest, ASleeperCarriedOverItsGroundStaysAsleepAndLevel) {
  Floor();
  Rigidbody* crate = RestingCrate();
  Steps(40);
  crate->gameObject()->AddComponent<Mover>()->step = Vector3(0.1f, 0, 0);
  Steps(50);
  EXPECT_TRUE(crate->IsSleeping());
  // 50 steps of 0.1 from x = 0 make 5.0, well inside the floor's edge at x = 20.
  EXPECT_NEAR(crate->position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.01f);
}

TEST_F(SleepTest, ASleeperCarriedOffTheEdgeOfItsGroundFalls) {
  Floor(Vector3(6, 1, 6));
  Rigidbody* crate = RestingCrate();
  Steps(40);
  ASSERT_TRUE(crate->IsSleeping());
  // The floor ends at x = 3 and the crate reaches 0.5 to each side, so it loses its ground at x =
  // 3.5, after about 35 steps. The other 45 leave it time to fall.
  crate->gameObject()->AddComponent<Mover>()->step = Vector3(0.1f, 0, 0);
  Steps(80);  // past the edge at x = 3.5
  EXPECT_FALSE(crate->IsSleeping());
  EXPECT_LT(crate->position().y, -1.0f);
}

TEST_F(SleepTest, ASleeperCarriedOntoOtherGroundSettlesOnIt) {
  Floor(Vector3(6, 1, 6));
  // Spans x = 3 to 11, starting where the upper floor ends, with its top at y = -1. A crate
  // resting on it has its centre at y = -0.5.
  Box("lower", Vector3(7, -1.5f, 0), Vector3(8, 1, 6));
  Rigidbody* crate = RestingCrate();
  Steps(40);
  auto* mover = crate->gameObject()->AddComponent<Mover>();
  mover->step = Vector3(0.1f, 0, 0);
  Steps(60);  // at x = 6, over the lower ground only
  mover->step = V3::zero;
  Steps(30);
  EXPECT_NEAR(crate->position().y, -0.5f, 0.02f);
}

TEST_F(SleepTest, ACarriedSleeperStillMeetsTriggersAndOtherSleepers) {
  Floor();
  Rigidbody* crate = RestingCrate();
  auto* log = crate->gameObject()->AddComponent<ContactLog>();
  // The gate spans x = 2.9 to 3.1. With its half width of 0.5 the crate enters at about x = 2.4
  // and is clear past x = 3.6, so 60 steps give one enter and one exit.
  Box("gate", Vector3(3, 0.5f, 0), Vector3(0.2f, 1, 2))->GetComponent<BoxCollider>()->setIsTrigger(true);
  Rigidbody* other = RestingCrate("other", Vector3(6, 0.5f, 0));
  Steps(40);
  ASSERT_TRUE(crate->IsSleeping());
  ASSERT_TRUE(other->IsSleeping());
  crate->gameObject()->AddComponent<Mover>()->step = Vector3(0.1f, 0, 0);
  Steps(60);  // through the gate, then 1 unit into the other crate's place
  EXPECT_EQ(log->Count("TriggerEnter gate"), 1);
  EXPECT_EQ(log->Count("TriggerExit gate"), 1);
  EXPECT_EQ(log->Count("CollisionEnter other"), 1);
  EXPECT_GT(other->position().x, 6.1f);  // pushed along
}

TEST_F(SleepTest, ASleeperFallsWhenItsGroundIsMovedOrTakenAway) {
  // Neither act touches the crate, so it must wake from the change to its ground alone. The moved
  // floor covers z = 30 to 70, far from the crate at z = 0.
  const std::pair<const char*, std::function<void(GameObject*)>> cases[] = {
      {"moved", [](GameObject* floor) { floor->transform()->setPosition(Vector3(0, -0.5f, 50)); }},
      {"switched off", [](GameObject* floor) { floor->GetComponent<BoxCollider>()->setEnabled(false); }},
  };
  for (const auto& [what, act] : cases) {
    SCOPED_TRACE(what);
    world.reset();
    Time::Reset();
    world = std::make_unique<World>();
    GameObject* floor = Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    Rigidbody* crate = RestingCrate();
    Steps(40);
    ASSERT_TRUE(crate->IsSleeping());
    act(floor);
    Steps(30);
    EXPECT_LT(crate->position().y, -1.0f);
  }
}

}  // namespace
