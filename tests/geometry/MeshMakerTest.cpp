/*
 * Checks the builders that turn a list of road sections into a mesh: MeshMaker joins the left and
 * right edges into a strip, and FanMaker joins a shared centre to the points of a rim. Sections
 * made by Straight or Quarter go into MakeMesh, and the tests read back vertices, texture
 * coordinates and indices as well as the filter, renderer and collider on the same object.
 * Builders are reused on purpose, since a build must carry nothing over from the one before.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/geometry/FanMaker.h"
#include "game/geometry/MeshMaker.h"
#include "tests/support/SceneFixture.h"

using engine::Vector2;
using engine::Vector3;
using Korvane::FanMaker;
using Korvane::MeshMaker;

namespace {

/// Sections along +z, `width` wide, one unit apart.
std::vector<MeshInfo> Straight(int n, float width = 2.0f, float step = 1.0f) {
  // A section takes its centre, right edge and left edge in that order, with right at +x.
  // Straight(11, 2, 3) puts its last centre at z = 10 * 3 = 30.
  std::vector<MeshInfo> list;
  for (int i = 0; i < n; ++i) {
    Vector3 c(0, 0, i * step);
    list.emplace_back(c, c + Vector3(width / 2, 0, 0), c - Vector3(width / 2, 0, 0));
    list.back().SetDirect({0, 0, 1});
  }
  return list;
}

/// A quarter disc around the origin: every section's right edge is the centre.
std::vector<MeshInfo> Quarter(int n, float radius) {
  std::vector<MeshInfo> list;
  for (int i = 0; i < n; ++i) {
    // The quarter turn is split into n - 1 steps so that both ends are included: 21 sections lie
    // 4.5 degrees apart. n must be at least 2, or this divides by zero.
    float a = engine::Mathf::PI / 2 * i / (n - 1);
    Vector3 rim(radius * std::sin(a), 0, radius * std::cos(a));
    list.emplace_back(rim * 0.5f, Vector3(0, 0, 0), rim);
  }
  return list;
}

class MeshBuilders : public testing_support::SceneTest {
 protected:
  template <class T>
  T* Make() {
    // The filter and renderer are added before the builder, so they are already there when it is
    // added.
    auto* go = engine::GameObject::Create("builder");
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    return go->AddComponent<T>();
  }
};

TEST(MeshInfoTest, WidthAndDirectionAcross) {
  MeshInfo s(Vector3(1, 0, 1), Vector3(4, 0, 1), Vector3(-2, 0, 1));
  // Width is measured from the centre to an edge: with x = 1 in the middle and 4 and -2 at the
  // edges it is 3, not 6.
  EXPECT_FLOAT_EQ(s.Width(), 3.0f);
  EXPECT_EQ(s.HorizontalVec(), Vector3(1, 0, 0));
  EXPECT_EQ(MeshInfo(Vector3(1, 2, 3)).DirectVec, Vector3(0, 0, 0));
  MeshInfo d(Vector3(0, 0, 0), Vector3(0, 0, 1));
  EXPECT_EQ(d.DirectVec, Vector3(0, 0, 1));
  // Width must follow the new edges, not the values given on construction.
  d.UpdateInfo({0, 1, 0}, {1, 1, 0}, {-1, 1, 0});
  EXPECT_FLOAT_EQ(d.Width(), 1.0f);
}

TEST_F(MeshBuilders, StripCountsRowsAndTextureCoordinates) {
  auto* maker = Make<MeshMaker>();
  EXPECT_EQ(maker->gameObject()->layer(), engine::LayerMask::NameToLayer("Floor"));
  struct Case {
    int sections;
    size_t vertices;
    size_t triangles;
  } cases[] = {{1, 2, 0}, {2, 4, 2}, {11, 22, 20}};
  for (const auto& c : cases) {
    maker->MakeMesh(Straight(c.sections), false, 0.02f);
    const auto& mesh = *maker->Mesh();
    EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.sections;
    EXPECT_EQ(mesh.uv.size(), c.vertices) << c.sections;
    EXPECT_EQ(mesh.triangles().size(), c.triangles * 3) << c.sections;
  }
  // 11 sections, 1 apart, 12 units per repeat: row k (k >= 1) has v = (k - 1) / 12.
  const auto& mesh = *maker->Mesh();
  for (int k = 0; k < 11; ++k) {
    // Rows 0 and 1 both have v = 0, because the running offset lags one section behind; row 10
    // ends at 9 / 12 = 0.75.
    float v = k == 0 ? 0.0f : (k - 1) / 12.0f;
    EXPECT_EQ(mesh.vertices[2 * k], Vector3(1, 0, k)) << "right edge first";
    EXPECT_EQ(mesh.vertices[2 * k + 1], Vector3(-1, 0, k));
    EXPECT_NEAR(mesh.uv[2 * k].y, v, 1e-6f) << "row " << k;
    EXPECT_EQ(mesh.uv[2 * k].x, 1.0f);
    EXPECT_EQ(mesh.uv[2 * k + 1].x, 0.02f) << "the margin is the low edge";
  }
  const auto& tris = mesh.triangles();
  // Each gap is cut along the line from its near left to its far right vertex. Its second triangle
  // lists 1, 3, 2 and not 1, 2, 3, so that both halves are wound the same way.
  EXPECT_EQ(std::vector<uint32_t>(tris.begin(), tris.begin() + 12),
            (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
  for (const auto& n : mesh.normals) EXPECT_NEAR(std::fabs(n.y), 1.0f, 1e-5f) << "a flat strip faces up or down";
  EXPECT_NEAR(mesh.bounds().size().z, 10.0f, 1e-5f);
}

TEST_F(MeshBuilders, CounterClockwiseSwapsTheTextureSidesAndMarginFollowsTheBuild) {
  auto* maker = Make<MeshMaker>();
  maker->UpdateDirect(false);
  maker->MakeMesh(Straight(3), false, 0.3f);
  const auto& uv = maker->Mesh()->uv;
  // Vertices still come right edge first; only the texture is mirrored, so the margin moves to the
  // right edge. The last vertex belongs to row 2 and has v = (2 - 1) / 12.
  EXPECT_EQ(uv[0], Vector2(0.3f, 0.0f));
  EXPECT_EQ(uv[1], Vector2(1.0f, 0.0f));
  EXPECT_EQ(uv[5].x, 1.0f);
  EXPECT_NEAR(uv[5].y, 1 / 12.0f, 1e-6f);
}

TEST_F(MeshBuilders, EveryBuildStartsAfreshAndHandsItsMeshOver) {
  auto* maker = Make<MeshMaker>();
  auto material = std::make_shared<engine::Material>();
  MeshInfo last = maker->MakeMesh(Straight(11, 2, 3), material, false, 0.02f);
  EXPECT_EQ(last.Pos, Vector3(0, 0, 30)) << "the last section comes back";
  auto first = maker->Mesh();
  EXPECT_EQ(maker->GetComponent<engine::MeshFilter>()->sharedMesh(), first);
  EXPECT_EQ(maker->GetComponent<engine::MeshRenderer>()->sharedMaterial(), material);
  // The offset counts distance, not rows: nine sections of 3 units give 27 / 12 = 2.25, so the
  // texture repeats more than twice.
  EXPECT_NEAR(first->uv.back().y, 27 / 12.0f, 1e-5f) << "3 units a section";

  maker->MakeMesh(Straight(3), false, 0.02f);
  EXPECT_NE(maker->Mesh(), first) << "a new mesh per build";
  // The test still holds the first mesh, so a builder that cleared and refilled it in place would
  // be caught here.
  EXPECT_EQ(first->vertices.size(), 22u) << "the previous mesh is left as it was";
  EXPECT_EQ(maker->Mesh()->vertices.size(), 6u);
  EXPECT_NEAR(maker->Mesh()->uv.back().y, 1 / 12.0f, 1e-6f) << "the running offset restarts";
  EXPECT_EQ(maker->GetComponent<engine::MeshFilter>()->sharedMesh(), maker->Mesh());
}

TEST_F(MeshBuilders, OnlyBuildsThatAskForItCollide) {
  auto* go = engine::GameObject::Create("builder");
  go->AddComponent<engine::MeshFilter>();
  // The collider is on the object before the builder is added, and the builder has to pick it up
  // from there.
  auto* collider = go->AddComponent<engine::MeshCollider>();
  auto* maker = go->AddComponent<MeshMaker>();
  ASSERT_EQ(maker->GetMeshCollider(), collider);
  maker->MakeMesh(Straight(4), false, 0.02f);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(collider->isInWorld());
  // The order off, on, off matters: the last build shows that collision is decided anew each time
  // and does not stay on after the build that asked for it.
  maker->MakeMesh(Straight(5), true, 0.02f);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(collider->sharedMesh(), maker->Mesh()) << "the collider gets the mesh just built";
  EXPECT_TRUE(collider->convex());
  maker->MakeMesh(Straight(2), false, 0.02f);
  EXPECT_FALSE(collider->enabled()) << "a reused builder drops the collision it had";
}

TEST_F(MeshBuilders, FanSharesItsCentreAndUsesEveryRimPoint) {
  for (bool clockwise : {true, false}) {
    auto* fan = Make<FanMaker>();
    fan->UpdateDirect(clockwise);
    auto sections = Quarter(21, 5.0f);
    // The fan takes its centre from the right edge when clockwise and from the left edge
    // otherwise, so the edges are swapped to keep the same quarter disc.
    if (!clockwise)
      for (auto& s : sections) std::swap(s.Right, s.Left);
    fan->MakeMesh(sections, false, 0.02f);
    const auto& mesh = *fan->Mesh();
    // One centre and 21 rim points make 22 vertices; the 20 gaps between rim points make 20
    // triangles, or 60 indices.
    ASSERT_EQ(mesh.vertices.size(), 22u);
    ASSERT_EQ(mesh.triangles().size(), 60u);
    EXPECT_EQ(mesh.vertices[0], Vector3(0, 0, 0)) << "vertex 0 is the centre";
    for (int i = 1; i <= 21; ++i) EXPECT_NEAR(engine::V3::Magnitude(mesh.vertices[i]), 5.0f, 1e-4f);
    std::set<uint32_t> used;
    const auto& tris = mesh.triangles();
    for (size_t t = 0; t < tris.size(); t += 3) {
      EXPECT_EQ(tris[t], 0u) << "every triangle starts at the centre";
      used.insert(tris[t + 1]);
      used.insert(tris[t + 2]);
      // Consecutive rim points, wound by the direction.
      uint32_t a = tris[t + 1], b = tris[t + 2];
      // The indices are unsigned, so a triangle wound the wrong way gives a huge number here, not
      // -1, and fails the comparison.
      EXPECT_EQ(clockwise ? b - a : a - b, 1u);
    }
    EXPECT_EQ(used.size(), 21u) << "every rim vertex is used";
    EXPECT_EQ(mesh.uv[0], Vector2(1, 0));
    EXPECT_EQ(mesh.uv[1], Vector2(0, 0));
    EXPECT_EQ(mesh.uv[2], Vector2(0, 0)) << "the second rim point still has v = 0";
    EXPECT_GT(mesh.uv[21].y, 0.0f);
  }
}

}  // namespace
