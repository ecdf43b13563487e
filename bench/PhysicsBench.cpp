// Physics: one fixed step of a busy road, with moving traffic bodies and pickup triggers.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

using engine::Vector3;

/// Counts trigger contacts, so delivery is part of the cost.
class Pickup : public engine::Script<Pickup> {
 public:
  int touches = 0;
  // Enter and stay both count, so one body lingering in a pickup adds a touch for each callback
  // delivered, not one per visit.
  void OnTriggerEnter(engine::Collider*) override { ++touches; }
  void OnTriggerStay(engine::Collider*) override { ++touches; }
};

// Bodies cross the road in lanes, moved each step the way traffic is; `kinematic` picks the body kind.
void BM_FixedStepBusyRoad(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool kinematic = state.range(1) != 0;
  engine::Time::Reset();
  engine::World world;
  engine::GameObject* floor = engine::GameObject::Create("floor");
  // One unit thick and centred at -0.5, so its top lies at y 0, where the cars' undersides start.
  floor->transform()->setPosition(Vector3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->setSize(Vector3(200, 1, 400));

  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* car = engine::GameObject::Create("car");
    // Fifteen lanes 8 apart, rows 15 apart: car 37 is in lane 7 of row 2, at x -4 and z -120. The
    // full 300 make 20 rows, ending at z 135.
    car->transform()->setPosition(
        Vector3(-60.0f + 8.0f * static_cast<float>(i % 15), 0.5f, -150.0f + 15.0f * static_cast<float>(i / 15)));
    car->AddComponent<engine::BoxCollider>()->setSize(Vector3(2, 1, 4));
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->setIsKinematic(kinematic);
    rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    bodies.push_back(rb);
  }
  std::vector<Pickup*> pickups;
  for (int i = 0; i < 60; ++i) {
    engine::GameObject* coin = engine::GameObject::Create("coin");
    // Five columns by twelve rows, with x from -40 to 40 and z from -150 to 125, inside the area
    // the cars sweep.
    coin->transform()->setPosition(
        Vector3(-40.0f + 20.0f * static_cast<float>(i % 5), 0.5f, -150.0f + 25.0f * static_cast<float>(i / 5)));
    auto* s = coin->AddComponent<engine::SphereCollider>();
    s->setRadius(0.6f);
    s->setIsTrigger(true);
    pickups.push_back(coin->AddComponent<Pickup>());
  }

  engine::PhysicsWorld& physics = world.system<engine::PhysicsWorld>();
  const float dt = engine::Time::fixedDeltaTime();
  long step = 0;
  auto move = [&] {
    // Steps 0 to 199 go right, 200 to 399 go left. The outermost lane starts at x 52 and reaches
    // 92, short of the floor's edge at 100.
    const float dir = (step / 200) % 2 == 0 ? 1.0f : -1.0f;  // 40 units each way, staying on the floor
    for (auto* rb : bodies) rb->MovePosition(rb->position() + Vector3(10.0f * dir * dt, 0, 0));
    ++step;
  };
  // These steps also advance the step counter, so timing begins 50 steps into the first rightward
  // leg.
  for (int i = 0; i < 50; ++i) {  // settle
    move();
    physics.FixedStep(dt);
  }
  // Setting the bodies' targets is timed together with the physics step.
  for (auto _ : state) {
    move();
    physics.FixedStep(dt);
  }
  int touches = 0;
  for (auto* p : pickups) touches += p->touches;
  state.counters["objects"] = physics.objectCount();
  state.counters["pairs"] = physics.contactPairCount();
  state.counters["triggerCalls"] = benchmark::Counter(touches, benchmark::Counter::kAvgIterations);
}
// Crosses both lists into four runs: 300 and 40 bodies, each as dynamic and as kinematic.
BENCHMARK(BM_FixedStepBusyRoad)
    ->ArgsProduct({{300, 40}, {0, 1}})
    ->ArgNames({"bodies", "kinematic"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
