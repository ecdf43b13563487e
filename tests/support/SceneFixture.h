#pragma once
// A fresh world and clock for each test.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace testing_support {

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    engine::Time::Reset();
    engine::Random::InitState(1);
    world = std::make_unique<engine::World>();
  }
  ~SceneTest() override { world.reset(); }

  /// Runs frames of 1/60 s.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world->Frame(dt);
  }

  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
