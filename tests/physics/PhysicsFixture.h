#pragma once
// A fresh world with physics settings at their defaults, and helpers to build small scenes.

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/SceneFixture.h"

namespace physics_test {

class PhysicsTest : public testing_support::SceneTest {
 protected:
  PhysicsTest() { engine::Physics::ResetSettings(); }
  ~PhysicsTest() override { engine::Physics::ResetSettings(); }

  engine::PhysicsWorld& physics() { return world->system<engine::PhysicsWorld>(); }

  /// Runs fixed steps exactly (frames of one step each).
  void Steps(int n) { Frames(n, engine::Time::fixedDeltaTime()); }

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
