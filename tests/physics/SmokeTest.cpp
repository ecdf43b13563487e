/*
 * Drops a dynamic crate from y = 3 and checks that it comes to rest on a floor whose top is y = 0.
 */
#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {
class Smoke : public physics_test::PhysicsTest {};
TEST_F(Smoke, FallingBoxLands) {
  Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  GameObject* crate = Box("crate", Vector3(0, 3, 0));
  Body(crate);
  Steps(150);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}
}  // namespace
