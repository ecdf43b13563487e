// Rigid bodies: gravity, velocities, forces, constraints, kinematic moves, direct moves, determinism.

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::Mover;

namespace {

// One physics step is 0.02 s, so step counts in these tests are durations: Steps(50) is one
// second.
class BodyTest : public physics_test::PhysicsTest {
 protected:
  std::vector<Vector3> TumblingScene();
};

TEST_F(BodyTest, FallingBoxComesToRestOnTheFloor) {
  // The floor is 1 thick and centred at -0.5, which puts its top at y = 0. A unit crate resting on
  // it therefore has its centre at 0.5.
  Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  GameObject* crate = Box("crate", Vector3(0, 3, 0));
  Rigidbody* rb = Body(crate);
  // After 0.2 s of free fall the speed is about 9.81 * 0.2 = 1.96 downwards, well past the limit
  // checked.
  Steps(10);
  EXPECT_LT(rb->velocity().y, -1.0f);  // still falling
  EXPECT_LT(crate->transform()->position().y, 3.0f);
  // The fall of 2.5 takes about 0.7 s; the remaining 2 s let the crate settle before its speed is
  // compared with zero.
  Steps(140);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
}

TEST_F(BodyTest, GravityFollowsTheWorldSettingAndTheBodySwitch) {
  Rigidbody* falling = Body(Box("falling", V3::zero));
  Rigidbody* floating = Body(Box("floating", Vector3(5, 0, 0)));
  floating->setUseGravity(false);
  // The bodies already exist when gravity changes, so the new value must reach them too: -20 * 0.2
  // s = -4.
  Physics::setGravity(Vector3(0, -20, 0));
  Steps(10);  // 0.2 s
  EXPECT_NEAR(falling->velocity().y, -4.0f, 1e-3f);
  // Exact comparison is meant: a body without gravity or forces must not drift at all.
  EXPECT_EQ(floating->velocity(), V3::zero);
  EXPECT_EQ(floating->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(BodyTest, VelocitiesAreReadAndWrittenAndMoveTheObject) {
  Rigidbody* rb = Body(Box("b", V3::zero));
  rb->setUseGravity(false);
  // Without angular drag the spin stays at 1 rad/s, so the angle after one second can be
  // predicted.
  rb->setAngularDrag(0.0f);
  rb->setVelocity(Vector3(1, 0, 2));
  rb->setAngularVelocity(Vector3(0, 1, 0));
  EXPECT_EQ(rb->velocity(), Vector3(1, 0, 2));
  Steps(50);  // one second
  Vector3 p = rb->transform()->position();
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.z, 2.0f, 1e-3f);
  EXPECT_NEAR(Quat::EulerAngles(rb->transform()->rotation()).y, 57.2958f, 0.1f);  // 1 rad about y
}

TEST_F(BodyTest, ForceModesChangeVelocityByMassOrNot) {
  struct Case {
    ForceMode mode;
    float expectedDv;  // for a push of 4 on a body of mass 2, after one step of 0.02 s
  };
  // Impulse divides by mass, 4 / 2 = 2, and VelocityChange does not. Force and Acceleration act
  // over one step as well: 4 / 2 * 0.02 = 0.04 and 4 * 0.02 = 0.08.
  const Case cases[] = {
      {ForceMode::Impulse, 2.0f},
      {ForceMode::VelocityChange, 4.0f},
      {ForceMode::Force, 0.04f},
      {ForceMode::Acceleration, 0.08f},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(static_cast<int>(tc.mode));
    // The enum value spaces the bodies 10 apart along z, so bodies left from earlier rounds do not
    // touch this one.
    Rigidbody* rb = Body(Box("b", Vector3(0, 0, 10.0f * static_cast<float>(tc.mode))));
    rb->setUseGravity(false);
    rb->setMass(2.0f);
    // This step puts the body through the simulation once before the push; the next test covers a
    // push that comes before any step.
    Steps(1);
    rb->AddForce(Vector3(4, 0, 0), tc.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, tc.expectedDv, 1e-4f);
  }
}

TEST_F(BodyTest, ImpulseOnABodyNotYetSteppedIsKept) {
  Rigidbody* rb = Body(Box("b", V3::zero));
  rb->setUseGravity(false);
  // The push arrives before the first step, so it must not be lost when the body is first
  // simulated.
  rb->AddForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-5f);
}

TEST_F(BodyTest, FrozenAxesStayFrozenUnderImpulses) {
  using C = RigidbodyConstraints;
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
  };
  // The car's three sets: on the ground, airborne, crashed.
  const Case cases[] = {
      {"ground", C::FreezeRotationY | C::FreezeRotationZ},
      {"airborne", C::FreezeRotation | C::FreezePositionX},
      {"crashed", C::None},
      {"all", C::FreezeAll},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    GameObject* car = Box("car", Vector3(1, 2, 3), Vector3(1, 0.5f, 2));
    // The tilted start gives the body a rotation other than identity, so a frozen rotation that
    // was reset instead of kept would show.
    car->transform()->setRotation(Quat::Euler(10, 20, 0));
    Rigidbody* rb = Body(car);
    rb->setUseGravity(false);
    rb->setConstraints(tc.constraints);
    const Vector3 p0 = car->transform()->position();
    const Quaternion q0 = car->transform()->rotation();
    Steps(1);
    // The push and the torque act on all three axes at once, so for each axis the constraints
    // alone decide whether it moves.
    rb->AddForce(Vector3(5, 5, 5), ForceMode::Impulse);
    rb->AddTorque(Vector3(3, 3, 3), ForceMode::Impulse);
    Steps(20);
    const Vector3 p = car->transform()->position();
    const Vector3 w = rb->angularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(axis);
      // Shifting walks the flag bits by axis: 2, 4, 8 freeze position x, y, z and 16, 32, 64
      // freeze rotation x, y, z. For axis 1 the tests are 4 and 32. Changing the enum's values
      // would break this.
      const bool posFrozen = HasAny(tc.constraints, static_cast<C>(2 << axis));
      const bool rotFrozen = HasAny(tc.constraints, static_cast<C>(16 << axis));
      // Frozen axes are compared exactly, since even a small leak would add up over many steps.
      // Free axes must move clearly, which shows the push worked.
      if (posFrozen)
        EXPECT_EQ(p[axis], p0[axis]);
      else
        EXPECT_GT(std::fabs(p[axis] - p0[axis]), 0.5f);
      if (rotFrozen)
        EXPECT_EQ(w[axis], 0.0f);
      else
        EXPECT_GT(std::fabs(w[axis]), 0.1f);
    }
    // Comparing with the whole mask asks for all three rotation bits. A plain "any bit" test would
    // also pick the "ground" set, whose x rotation is free.
    if ((tc.constraints & C::FreezeRotation) == C::FreezeRotation) {
      EXPECT_EQ(car->transform()->rotation(), q0);
    }
    // The next case starts a car at the same place, and two overlapping cars would push each other
    // apart.
    Object::DestroyImmediate(car);
  }
}

TEST_F(BodyTest, AngularSpeedIsCappedAtTheLimit) {
  Rigidbody* rb = Body(Box("b", V3::zero));
  rb->setUseGravity(false);
  rb->setAngularDrag(0.0f);
  // The torque asks for 500 rad/s, far above the limit of 7.
  rb->AddTorque(Vector3(0, 500, 0), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f);
}

// A crashed car is tumbled with a torque far past the cap: capped only after the step, the
// first step's spin drove the body deep into the ground and the push out threw it into the sky.
TEST_F(BodyTest, AHardTumbleIsCappedAtOnceAndLeavesTheBodyOnTheGround) {
  // Impulse goes through the body's inertia and VelocityChange does not, so the cap has to hold on
  // both paths.
  for (ForceMode mode : {ForceMode::Impulse, ForceMode::VelocityChange}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameObject* ground = Box("ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    GameObject* car = Box("car", Vector3(0, 0.4f, 0), Vector3(1, 0.8f, 2));
    Rigidbody* rb = Body(car);
    // Lets the car settle on the ground first, so the tumble starts in contact with it.
    Steps(5);
    rb->AddTorque(Vector3(31.4f, 0, 0), mode);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f) << "before the step";
    float highest = 0.0f;
    // The peak is taken after each step, because a thrown car could be back down by the end of the
    // second.
    for (int i = 0; i < 50; ++i) {
      Steps(1);
      highest = std::max(highest, car->transform()->position().y);
    }
    // Standing on its end the body's middle is 1 up; a throw would take it far higher.
    EXPECT_LT(highest, 1.5f);
    Object::DestroyImmediate(car);
    Object::DestroyImmediate(ground);
  }
}

TEST_F(BodyTest, DragSlowsAMovingBody) {
  Rigidbody* plain = Body(Box("plain", V3::zero));
  // Ten units away along z, so the two bodies do not touch and drag is the one difference between
  // them.
  Rigidbody* dragged = Body(Box("dragged", Vector3(0, 0, 10)));
  for (Rigidbody* rb : {plain, dragged}) {
    rb->setUseGravity(false);
    rb->setVelocity(Vector3(10, 0, 0));
  }
  dragged->setDrag(1.0f);
  Steps(50);
  EXPECT_NEAR(plain->velocity().x, 10.0f, 1e-4f);
  // v / (1 + drag * dt) per step: 10 / 1.02^50.
  EXPECT_NEAR(dragged->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.01f);
}

TEST_F(BodyTest, KinematicMovePositionMovesTheObjectAndPushesDynamicBodies) {
  Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  GameObject* pusher = Box("pusher", Vector3(-3, 0.5f, 0));
  Rigidbody* prb = Body(pusher, true);
  // The mover advances the pusher by 0.05 per step: 100 steps carry it from -3 to 2, and 0.05 /
  // 0.02 s gives the velocity of 2.5 checked below.
  pusher->AddComponent<Mover>()->step = Vector3(0.05f, 0, 0);
  GameObject* crate = Box("crate", Vector3(0, 0.5f, 0));
  Body(crate);
  Steps(100);  // the pusher travels 5 units
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f);  // kinematic: gravity does not pull it
  // The pusher's front face ends at 2 + 0.5 = 2.5. A crate pushed ahead of it has its centre near
  // 3, and one passed through would still be near 0.
  EXPECT_GT(crate->transform()->position().x, 2.5f);
  EXPECT_NEAR(prb->velocity().x, 2.5f, 1e-3f);  // taken from the move
}

TEST_F(BodyTest, MoveRotationTurnsAKinematicBody) {
  GameObject* gate = Box("gate", V3::zero);
  Rigidbody* rb = Body(gate, true);
  rb->MoveRotation(Quat::Euler(0, 90, 0));
  EXPECT_EQ(gate->transform()->rotation(), Quat::identity);  // applied in the physics step
  Steps(1);
  EXPECT_NEAR(Quat::Angle(gate->transform()->rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST_F(BodyTest, BodiesAndStaticCollidersFollowTransformsMovedDirectly) {
  GameObject* wall = Box("wall", Vector3(0, 0, 0));
  GameObject* crate = Box("crate", Vector3(0, 5, 0));
  Rigidbody* rb = Body(crate);
  rb->setUseGravity(false);
  rb->setVelocity(Vector3(0, 0, 1));
  Steps(1);
  // The transforms are set directly, without going through the Rigidbody, after a step has already
  // placed both boxes in the physics world.
  wall->transform()->setPosition(Vector3(10, 0, 0));
  crate->transform()->setPosition(Vector3(-10, 0, 0));
  // Queries see the moves before any step.
  RaycastHit hit;
  // Both rays start 5 above a box's new place and point down, so a stale position in the physics
  // world would make them miss.
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), V3::down, hit));
  EXPECT_EQ(hit.transform, wall->transform());
  ASSERT_TRUE(Physics::Raycast(Vector3(-10, 5, 0), V3::down, hit));
  EXPECT_EQ(hit.transform, crate->transform());
  Steps(50);
  Vector3 p = crate->transform()->position();
  EXPECT_NEAR(p.x, -10.0f, 1e-4f);
  EXPECT_NEAR(p.z, 1.0f, 1e-3f);  // the velocity carried on from the new place
}

TEST_F(BodyTest, SwitchingToKinematicAndBackKeepsTheBodyWhereItIs) {
  GameObject* car = Box("car", V3::zero);
  Rigidbody* rb = Body(car);
  Steps(10);
  rb->setIsKinematic(true);
  // Writing a velocity while kinematic must not move the body, and it leaves no old falling speed
  // for the switch back.
  rb->setVelocity(V3::zero);
  const Vector3 held = car->transform()->position();
  Steps(10);
  // Exact, because a kinematic body that is given no move must not shift at all.
  EXPECT_EQ(car->transform()->position(), held);
  rb->setIsKinematic(false);
  Steps(10);
  // Ten steps of fall from rest cover about 0.2, so passing 0.1 shows that gravity acts again.
  EXPECT_LT(car->transform()->position().y, held.y - 0.1f);
}

// Stacks six crates that differ in offset, turn and spin, so that they collide in an untidy way.
// Crate 3, for example, starts at x = 0.3 and y = 4.3, turned by 45 degrees, with a torque of 0.3.
// It returns the final positions in creation order, so two runs can be compared element by
// element.
std::vector<Vector3> BodyTest::TumblingScene() {
  Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  std::vector<GameObject*> crates;
  for (int i = 0; i < 6; ++i) {
    GameObject* c = Box("c", Vector3(0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * static_cast<float>(i), 0));
    c->transform()->setRotation(Quat::Euler(0, 15.0f * static_cast<float>(i), 5));
    Rigidbody* rb = c->AddComponent<Rigidbody>();
    rb->AddTorque(Vector3(0.1f * static_cast<float>(i), 0, 0), ForceMode::Impulse);
    crates.push_back(c);
  }
  // Goes through World::current(), so the same function drives the replacement world in the second
  // run.
  for (int i = 0; i < 200; ++i) World::current().Frame(0.02f);
  std::vector<Vector3> out;
  for (GameObject* c : crates) out.push_back(c->transform()->position());
  return out;
}

TEST_F(BodyTest, SameInputsGiveTheSameResults) {
  std::vector<Vector3> first = TumblingScene();
  // The old world must be gone before the new one is built; assigning alone would construct the
  // second while the first was still alive. Time is reset as well, so both runs start from the
  // same clock.
  world.reset();
  Time::Reset();
  world = std::make_unique<World>();
  std::vector<Vector3> second = TumblingScene();
  // No tolerance: the positions must be equal to the last bit, since any difference would grow
  // with each collision.
  EXPECT_EQ(first, second);
}

TEST_F(BodyTest, TimeScaleSlowsThePhysicsStep) {
  Rigidbody* rb = Body(Box("b", V3::zero));
  Time::setTimeScale(0.05f);
  Frames(60);  // one real second, 0.05 s of game time: two fixed steps
  // Time is static, so the scale is put back before the checks end the test.
  Time::setTimeScale(1.0f);
  EXPECT_NEAR(Time::fixedTime(), 0.04f, 1e-5f);
  // Two steps from rest give -9.81 * 0.04, about -0.39.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.04f, 1e-4f);
}

}  // namespace

namespace {

// Built on the plain scene fixture, so the test resets the physics settings and asks for the
// physics system itself.
class BodyWithoutSolidTest : public testing_support::SceneTest {};

// A body whose only solid collider is switched off has left the world; moving it must neither
// crash nor lose the move, whether it is dynamic or kinematic and whether the collider sits on
// the body's object or below it.
TEST_F(BodyWithoutSolidTest, MovingABodyWhoseOnlyColliderIsOffIsSafe) {
  using namespace engine;
  struct Case {
    const char* name;
    bool kinematic;
    bool onChild;
  };
  const Case cases[] = {{"dynamic, child", false, true},
                        {"kinematic, child", true, true},
                        {"dynamic, same object", false, false},
                        {"kinematic, same object", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics::ResetSettings();
    world->system<PhysicsWorld>();
    GameObject* car = GameObject::Create("car");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setIsKinematic(c.kinematic);
    // The shell is the object that carries the collider: the car itself, or a child when the case
    // asks for it.
    GameObject* shell = car;
    if (c.onChild) {
      shell = GameObject::Create("shell");
      shell->transform()->SetParent(car->transform());
    }
    auto* capsule = shell->AddComponent<CapsuleCollider>();
    // One frame with the collider on brings the body into the world first, so switching it off
    // really takes it out.
    Frames(1);
    capsule->setEnabled(false);
    rb->setPosition({0, 0, 5});
    Frames(1);
    // The direct set and the requested move come in the same frame, and the later target, 7, must
    // be the one that remains.
    rb->setPosition({0, 0, 6});
    rb->MovePosition({0, 0, 7});
    // A frame here is 1/60 s, shorter than the 0.02 s step, so a single frame could pass without a
    // physics step. Two frames always contain one.
    Frames(2);
    EXPECT_NEAR(car->transform()->position().z, 7.0f, 1e-4f);
    capsule->setEnabled(true);
    Frames(1);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.1f).size(), 1u) << "back in the world where the body now is";
    Object::DestroyImmediate(car);
  }
}

}  // namespace
