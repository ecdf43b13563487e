#pragma once
// A world with an offscreen display, the shipped assets, and helpers to place a model template in
// front of a camera and measure or draw it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MeshData.h"
#include "engine/render/Display.h"
#include "engine/scene/GameObject.h"
#include "tests/support/SceneFixture.h"

namespace models_test {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the bottom
  engine::Color At(int x, int y) const;
};

class ModelTest : public testing_support::SceneTest {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite() { display_.reset(); }
  ModelTest();
  void SetUp() override { ASSERT_NE(display_, nullptr) << "no offscreen GL context"; }

  /// A live copy of the template at the origin; null (with a test failure) if it does not load.
  engine::GameObject* Place(const std::string& path);
  /// World bounds of every mesh and sprite below the object.
  static engine::Bounds BoundsOf(engine::GameObject* object);
  /// Puts a texture on every mesh renderer below the object, as a car skin does.
  static void Paint(engine::GameObject* object, const std::string& texturePath);
  /// Draws the object from a three-quarter view (or from behind and above, as in play).
  Image Shoot(engine::GameObject* object, int width, int height, bool fromBehind = false,
              engine::Color background = {0, 0, 0, 0});
  int drawCalls();

  static inline std::unique_ptr<engine::Display> display_;
};

}  // namespace models_test
