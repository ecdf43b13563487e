/*
 * Provides the base fixture and two small scripts with which physics tests build a scene, step it
 * and read back what happened. A test makes colliders with Box, turns some into moving objects
 * with Body, attaches a ContactLog or a Mover, and calls Steps. Each step runs the scripts'
 * FixedUpdate, and the contact callbacks add lines to the logs, which the test then compares.
 * Physics settings are static and outlive a world, so the fixture resets them on both sides of
 * each test.
 */
#pragma once
// A fresh world with physics settings at their defaults, and helpers to build small scenes.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Script.h"
#include "tests/support/SceneFixture.h"

namespace physics_test {

/// Records the contact callbacks its object receives, one line each ("TriggerEnter other").
class ContactLog : public engine::Script<ContactLog> {
 public:
  std::vector<std::string> lines;
  // A copy of the latest CollisionEnter argument, kept so that a test can inspect it after the
  // callback has returned. Stay and exit leave it alone.
  engine::Collision lastCollision;

  void OnTriggerEnter(engine::Collider* other) override { Add("TriggerEnter", other->name()); }
  void OnTriggerStay(engine::Collider* other) override { Add("TriggerStay", other->name()); }
  void OnTriggerExit(engine::Collider* other) override { Add("TriggerExit", other->name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    lastCollision = c;
    Add("CollisionEnter", c.gameObject->name());
  }
  void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c.gameObject->name()); }
  void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c.gameObject->name()); }

  // Compares whole lines, so "CollisionEnter floor" does not count a line about "floor2".
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

 private:
  void Add(const char* what, const std::string& other) { lines.push_back(std::string(what) + " " + other); }
};

/// Moves its kinematic (or dynamic) body by a fixed amount every physics step.
class Mover : public engine::Script<Mover> {
 public:
  // Distance per physics step, not per second.
  engine::Vector3 step{0.0f};
  void FixedUpdate() override {
    // The object needs a Rigidbody before the first step, as the result is used without a null
    // check.
    auto* rb = GetComponent<engine::Rigidbody>();
    rb->MovePosition(rb->position() + step);
  }
};

class PhysicsTest : public testing_support::SceneTest {
 protected:
  PhysicsTest() { engine::Physics::ResetSettings(); }
  ~PhysicsTest() override { engine::Physics::ResetSettings(); }

  // The reference belongs to the current world, so fetch it again after a test replaces world.
  engine::PhysicsWorld& physics() { return world->system<engine::PhysicsWorld>(); }

  /// Runs fixed steps exactly (frames of one step each).
  void Steps(int n) { Frames(n, engine::Time::fixedDeltaTime()); }

  // The size is the full edge length, while overlap and cast queries take half extents. Without a
  // Body the box is static.
  static engine::GameObject* Box(const std::string& name, const engine::Vector3& position,
                                 const engine::Vector3& size = engine::V3::one, int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->setLayer(layer);
    go->transform()->setPosition(position);
    go->AddComponent<engine::BoxCollider>()->setSize(size);
    return go;
  }

  static engine::Rigidbody* Body(engine::GameObject* go, bool kinematic = false) {
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->setIsKinematic(kinematic);
    return rb;
  }
};

}  // namespace physics_test
