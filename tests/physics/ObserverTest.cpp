// Queries only look: a run that asks the physics world questions at any point of its frames ends
// in exactly the state of the same run without them, whatever it spawns, moves and switches.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Random.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::Mover;

namespace {

// Set while the probing run is going; the scripts below ask only then.
bool gProbing = false;
int gAnswers = 0;

void Probe(const Vector3& around) {
  if (!gProbing) return;
  gAnswers += static_cast<int>(Physics::OverlapBox(around, Vector3(3, 2, 3)).size());
  RaycastHit hit;
  if (Physics::Raycast(around + Vector3(0, 6, 0), V3::down, hit, 20.0f)) ++gAnswers;
  if (Physics::SphereCast(around + Vector3(-6, 0.5f, 0), 0.4f, V3::right, hit, 12.0f)) ++gAnswers;
}

/// Asks about the pile in every phase of the frame it takes part in.
class Prober : public Script<Prober> {
 public:
  Vector3 around{0.0f};
  void FixedUpdate() override { Probe(around); }
  void Update() override { Probe(around); }
  void LateUpdate() override { Probe(around); }
};

/// Game code that drives a kinematic body through its transform, twice a frame, asking in between.
class Slider : public Script<Slider> {
 public:
  void Update() override {
    Transform* t = transform();
    t->setPosition(t->position() + Vector3(0.04f, 0, 0));
    Probe(t->position());
    t->setRotation(t->rotation() * Quat::Euler(0, 1.5f, 0));
  }
};

/// A car on the floor whose game code reshapes a part and steers through the transform, asking
/// in between: the part's shape is rebuilt for the query or for the step, either way.
class Steerer : public Script<Steerer> {
 public:
  Transform* part = nullptr;
  void Update() override {
    const float f = static_cast<float>(Time::frameCount());
    part->setLocalScale(Vector3(1.0f + 0.01f * std::sin(f), 1.0f, 1.0f));
    Probe(transform()->position());
    transform()->setRotation(transform()->rotation() * Quat::Euler(0, 0.7f, 0));
  }
};

/// Game code that turns a floating body through its transform and then spins it by an impulse,
/// reshaping it now and then; queries come in between.
class Twirler : public Script<Twirler> {
 public:
  void Update() override {
    const int f = Time::frameCount();
    if (f % 3 == 0) GetComponent<BoxCollider>()->setSize(Vector3(1.0f + 0.02f * (f % 7), 0.4f, 1.6f));
    Probe(transform()->position());
    transform()->setRotation(Quat::Euler(0, 4.0f * static_cast<float>(f), 25));
    if (f % 2 == 0) Probe(transform()->position());
    GetComponent<Rigidbody>()->AddTorque(Vector3(0.05f, 0.02f, 0.1f), ForceMode::Impulse);
  }
};

struct Snapshot {
  std::string name;
  Vector3 position, velocity, angularVelocity;
  Quaternion rotation;
};

bool Same(const Snapshot& a, const Snapshot& b) {
  // Bit for bit: near is not the same run.
  return a.name == b.name && std::memcmp(&a.position, &b.position, sizeof(Vector3)) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof(Quaternion)) == 0 &&
         std::memcmp(&a.velocity, &b.velocity, sizeof(Vector3)) == 0 &&
         std::memcmp(&a.angularVelocity, &b.angularVelocity, sizeof(Vector3)) == 0;
}

class ObserverTest : public physics_test::PhysicsTest {
 protected:
  using Frames = std::vector<std::vector<Snapshot>>;

  void Fresh() {
    world.reset();
    Time::Reset();
    Random::InitState(1);
    Physics::ResetSettings();
    world = std::make_unique<World>();
  }

  static Rigidbody* Crate(const std::string& name, const Vector3& p, float turn) {
    GameObject* go = Box(name, p, Vector3(0.9f, 0.9f, 0.9f));
    go->transform()->setRotation(Quat::Euler(0, turn, 0));
    return Body(go);
  }

  /// A pile pushed by two kinematic bodies, with bodies spawned, switched on and pooled mid-run.
  Frames Run(bool probing, int frameCount) {
    Fresh();
    gProbing = probing;
    Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 8; ++i)
      bodies.push_back(Crate("crate" + std::to_string(i),
                             Vector3(-1.5f + static_cast<float>(i % 4), 0.45f + static_cast<float>(i / 4), 0.2f * i),
                             7.0f * static_cast<float>(i)));
    GameObject* early = GameObject::Create("prober");
    early->AddComponent<Prober>();

    // Driven by moves each step, toward the pile.
    Rigidbody* pusher = Body(Box("pusher", Vector3(0, 0.6f, -4), Vector3(3, 1.2f, 0.5f)), true);
    pusher->gameObject()->AddComponent<Mover>()->step = Vector3(0, 0, 0.05f);
    bodies.push_back(pusher);
    // Driven through its transform, across the pile.
    Rigidbody* slider = Body(Box("slider", Vector3(-4, 0.5f, 0.5f), Vector3(0.6f, 1, 0.6f)), true);
    slider->gameObject()->AddComponent<Slider>();
    bodies.push_back(slider);

    // Steered through its transform while a part of it changes shape.
    GameObject* car = Box("car", Vector3(4, 0.7f, -2), Vector3(1, 0.6f, 2));
    car->transform()->setRotation(Quat::Euler(12, 10, 6));
    GameObject* part = Box("part", Vector3(0, 0.1f, 0.6f), Vector3(0.8f, 0.5f, 0.6f));
    part->transform()->SetParent(car->transform(), false);
    GameObject* zone = Box("zone", Vector3(0, 0, 1.5f), Vector3(2, 1, 1));
    zone->transform()->SetParent(car->transform(), false);
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    Rigidbody* carBody = Body(car);
    carBody->setVelocity(Vector3(0, 0, 1));
    carBody->setAngularVelocity(Vector3(0.5f, 0, 1));
    car->AddComponent<Steerer>()->part = part->transform();
    bodies.push_back(carBody);

    // Turned and spun in the air.
    GameObject* top = Box("top", Vector3(-6, 4, 4), Vector3(1, 0.4f, 1.6f));
    Rigidbody* topBody = Body(top);
    topBody->setUseGravity(false);
    top->AddComponent<Twirler>();
    bodies.push_back(topBody);

    // Switched on later.
    Rigidbody* dormant = Crate("dormant", Vector3(0.5f, 3, 0.4f), 20);
    dormant->gameObject()->SetActive(false);
    bodies.push_back(dormant);
    // Taken out and put back, the way a pool recycles it.
    Rigidbody* pooled = Crate("pooled", Vector3(2.5f, 0.45f, 1), 5);
    bodies.push_back(pooled);

    // Parked a while, then back in the same frame as a newer body: a query between the two
    // builds the newer one first.
    Rigidbody* parked = Crate("parked", Vector3(-2.5f, 0.45f, 0.9f), 40);
    bodies.push_back(parked);

    GameObject* late = GameObject::Create("late prober");
    late->AddComponent<Prober>();

    Frames out;
    for (int f = 0; f < frameCount; ++f) {
      Probe(V3::zero);
      if (f == 12)
        for (int i = 0; i < 3; ++i) {
          Rigidbody* rb = Crate("spawned" + std::to_string(i), Vector3(-1 + i, 2.5f + 0.6f * i, 0.3f), 30.0f * i);
          Probe(V3::zero);  // between spawns: some are built for the query, some only for the step
          rb->setVelocity(Vector3(0.5f, 0, 0));
          bodies.push_back(rb);
        }
      if (f == 20) {
        dormant->gameObject()->SetActive(true);
        Probe(V3::zero);
      }
      if (f == 30) {
        pooled->gameObject()->SetActive(false);
        Probe(V3::zero);
      }
      if (f == 45) {
        pooled->transform()->setPosition(Vector3(0, 2.5f, 0.5f));
        pooled->gameObject()->SetActive(true);
        Probe(V3::zero);
        pooled->setVelocity(Vector3(0, -1, 0));
      }
      if (f == 50) parked->gameObject()->SetActive(false);
      if (f == 60) {
        Rigidbody* rb = Crate("newer", Vector3(-0.5f, 3.0f, 0.6f), 12);
        bodies.push_back(rb);
        Probe(V3::zero);
        parked->transform()->setPosition(Vector3(0.2f, 3.8f, 0.5f));
        parked->gameObject()->SetActive(true);
      }
      world->Frame(1.0f / 60.0f);
      Probe(Vector3(0, 1, 0));

      std::vector<Snapshot> now;
      for (Rigidbody* rb : bodies) {
        Transform* t = rb->transform();
        now.push_back({rb->gameObject()->name(), t->position(), rb->velocity(), rb->angularVelocity(), t->rotation()});
      }
      out.push_back(std::move(now));
    }
    gProbing = false;
    return out;
  }

  static std::string FirstDifference(const Frames& a, const Frames& b) {
    for (size_t f = 0; f < std::min(a.size(), b.size()); ++f)
      for (size_t i = 0; i < std::min(a[f].size(), b[f].size()); ++i)
        if (!Same(a[f][i], b[f][i])) {
          std::ostringstream s;
          s << std::hexfloat << "frame " << f << ", " << a[f][i].name << ":";
          for (const Snapshot* x : {&a[f][i], &b[f][i]})
            s << " [position " << x->position.x << " " << x->position.y << " " << x->position.z << " rotation "
              << x->rotation.x << " " << x->rotation.y << " " << x->rotation.z << " " << x->rotation.w
              << " velocity " << x->velocity.x << " " << x->velocity.y << " " << x->velocity.z << " spin "
              << x->angularVelocity.x << " " << x->angularVelocity.y << " " << x->angularVelocity.z << "]";
          return s.str();
        }
    return a.size() == b.size() ? "" : "different frame counts";
  }
};

TEST_F(ObserverTest, QueriesAtAnyPointOfTheFrameLeaveTheRunUnchanged) {
  constexpr int kFrames = 150;
  Frames quiet = Run(false, kFrames);
  gAnswers = 0;
  Frames asked = Run(true, kFrames);
  ASSERT_GT(gAnswers, 0) << "the queries found things, so they looked at the bodies";

  // The scene is busy enough to show a change: the pile was pushed and things landed.
  ASSERT_EQ(quiet.size(), static_cast<size_t>(kFrames));
  EXPECT_GT(quiet.back()[0].position.z, 0.5f);
  EXPECT_EQ(FirstDifference(quiet, asked), "");
}

}  // namespace
