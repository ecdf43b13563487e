// Built-in meshes and trails as geometry.

#include <gtest/gtest.h>

#include "engine/render/Primitives.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::PrimitiveType;
using engine::Vector3;

TEST(PrimitivesTest, EveryTriangleFacesOutward) {
  for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Wedge,
                          PrimitiveType::LowSphere}) {
    const auto& m = *engine::Primitives::Get(t);
    Vector3 centre{0.0f};  // inside every one of these convex shapes
    for (const Vector3& v : m.vertices) centre += v / static_cast<float>(m.vertices.size());
    const auto& tris = m.triangles(0);
    ASSERT_FALSE(tris.empty());
    for (size_t i = 0; i < tris.size(); i += 3) {
      Vector3 a = m.vertices[tris[i]], b = m.vertices[tris[i + 1]], c = m.vertices[tris[i + 2]];
      // The order of the corners sets the direction of this normal. It must point the same way as
      // the line from the centre to the triangle's middle, a test that holds only for convex
      // shapes. A triangle wound the wrong way gives a negative product.
      Vector3 n = glm::cross(b - a, c - a);
      Vector3 out = (a + b + c) / 3.0f - centre;
      EXPECT_GT(glm::dot(n, out), 0.0f) << "primitive " << static_cast<int>(t) << " triangle " << i / 3;
      EXPECT_GT(glm::dot(n, m.normals[tris[i]]), 0.0f) << "normal agrees with winding";
    }
  }
  // Find must return the very mesh that Get returns, not an equal copy, and null for an unknown
  // name.
  EXPECT_EQ(engine::Primitives::Find("Cube"), engine::Primitives::Get(PrimitiveType::Cube));
  EXPECT_EQ(engine::Primitives::Find("LowSphere"), engine::Primitives::Get(PrimitiveType::LowSphere));
  EXPECT_EQ(engine::Primitives::Find("Teapot"), nullptr);
}

class TrailTest : public testing_support::SceneTest {};

TEST_F(TrailTest, DropsPointsAsItMovesAndForgetsOldOnes) {
  auto* go = engine::GameObject::Create("Tyre");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  trail->setTime(0.5f);
  trail->setMinVertexDistance(0.5f);
  // Ten frames reach z = 1.8. Steps of 0.2 and 0.4 stay under the minimum of 0.5, so points fall
  // at 0, 0.6, 1.2 and 1.8.
  for (int i = 0; i < 10; ++i) {
    go->transform()->setPosition({0, 0, i * 0.2f});
    Frames(1);
  }
  // Moves of 0.2: a point every third frame.
  EXPECT_EQ(trail->positionCount(), 4);
  Frames(40);  // standing still for 0.66 s: everything older than 0.5 s is gone but the last
  EXPECT_EQ(trail->positionCount(), 1);
  // Clear also removes the last point, which ageing leaves in place.
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, WidthRunsFromStartAtTheHeadToEndAtTheTail) {
  auto* go = engine::GameObject::Create("Tyre");
  // Pitch 90 turns the object's z axis straight down, so a ribbon aligned to it lies flat on the
  // ground.
  go->transform()->setEulerAngles({90, 0, 0});
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  trail->setAlignment(engine::LineAlignment::TransformZ);
  trail->setTime(1.0f);
  trail->setStartWidth(0.4f);
  trail->setEndWidth(0.0f);
  // Sixty-one frames last about as long as the trail's 1 s, so the oldest point has narrowed
  // almost to the end width.
  for (int i = 0; i <= 60; ++i) {
    go->transform()->setPosition({0, 0, i * 0.1f});
    Frames(1);
  }
  engine::MeshData m;
  ASSERT_TRUE(trail->BuildMesh({0, 10, 0}, m));
  // Vertices come in pairs across the ribbon, from the tail to the head, so the gap within a pair
  // is the width there.
  const size_t n = m.vertices.size();
  EXPECT_NEAR(glm::length(m.vertices[n - 1] - m.vertices[n - 2]), 0.4f, 1e-3f) << "head";
  EXPECT_LT(glm::length(m.vertices[1] - m.vertices[0]), 0.05f) << "tail";
  for (const Vector3& v : m.vertices) EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "flat on the ground";
}

}  // namespace
