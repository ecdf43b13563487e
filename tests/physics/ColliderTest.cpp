// Collider shapes, compound bodies from child colliders, materials and refused input.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// The floor made before each test has its top at y = 0, so an expected resting height is simply
// the distance from an object's origin to its lowest point.
class ColliderTest : public physics_test::PhysicsTest {
 protected:
  void SetUp() override { Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40)); }
};

// Builds a cube centred on the origin, with half as half the edge length. The three low bits of
// the vertex index choose the signs of x, y and z: vertex 5 (binary 101) is at (half, -half,
// half). The triangle list relies on this numbering.
std::shared_ptr<MeshData> CubeMesh(float half) {
  auto mesh = std::make_shared<MeshData>();
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back(Vector3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
  // Two triangles per face.
  mesh->SetTriangles(
      {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
  return mesh;
}

TEST_F(ColliderTest, EachShapeRestsOnTheFloorAtItsOwnHeight) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    float restingY;
  };
  // A box 0.6 high rests at 0.3, and a centre moved up by 0.5 puts the origin of a unit box on the
  // floor at 0. The capsule's height includes its round ends, so upright it rests at 1.6 / 2 =
  // 0.8. Lying along z (direction 2) its radius of 0.3 counts instead.
  const Case cases[] = {
      {"box", [](GameObject* o) { o->AddComponent<BoxCollider>()->setSize(Vector3(1, 0.6f, 1)); }, 0.3f},
      {"box centre", [](GameObject* o) { o->AddComponent<BoxCollider>()->setCenter(Vector3(0, 0.5f, 0)); }, 0.0f},
      {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->setRadius(0.25f); }, 0.25f},
      {"capsule upright",
       [](GameObject* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->setRadius(0.3f);
         c->setHeight(1.6f);
       },
       0.8f},
      {"capsule along z",
       [](GameObject* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->setRadius(0.3f);
         c->setHeight(1.6f);
         c->setDirection(2);
       },
       0.3f},
      {"convex mesh",
       [](GameObject* o) {
         auto* c = o->AddComponent<MeshCollider>();
         c->setConvex(true);
         c->setSharedMesh(CubeMesh(0.4f));
       },
       0.41f},  // the hull keeps a thin margin
  };
  // The cases stand 5 apart from -15 to 10, which keeps them clear of each other and on the floor,
  // whose edges are at 20 either way.
  float x = -15.0f;
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    GameObject* o = GameObject::Create(tc.name);
    o->transform()->setPosition(Vector3(x, 2, 0));
    x += 5.0f;
    tc.add(o);
    Rigidbody* rb = Body(o);
    // Without this the upright capsule could tip over and the others roll or turn, and the height
    // would no longer tell the shape.
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(120);
    EXPECT_NEAR(o->transform()->position().y, tc.restingY, 0.03f);
  }
}

TEST_F(ColliderTest, ScaleEnlargesTheShape) {
  GameObject* o = Box("big", Vector3(0, 3, 0));
  // The unit box doubles in size, so its half extent, and with it the resting height, becomes 1.
  // The bounds must report the scaled size as well.
  o->transform()->setLocalScale(Vector3(2, 2, 2));
  Body(o)->setConstraints(RigidbodyConstraints::FreezeRotation);
  Steps(120);
  EXPECT_NEAR(o->transform()->position().y, 1.0f, 0.03f);
  EXPECT_NEAR(o->GetComponent<BoxCollider>()->bounds().extents.x, 1.0f, 1e-3f);
}

TEST_F(ColliderTest, StaticConcaveMeshCarriesABody) {
  GameObject* ramp = GameObject::Create("ramp");
  ramp->transform()->setPosition(Vector3(0, 5, 0));
  auto mesh = std::make_shared<MeshData>();
  // A flat square of two triangles at y = 5, well above the fixture's floor. The crate has to stop
  // on it at 5 + 0.5; if it fell through, it would end near 0.5 instead.
  mesh->vertices = {Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(-5, 0, 5), Vector3(5, 0, 5)};
  // Both triangles are wound so that their normals point up, towards the falling crate.
  mesh->SetTriangles({0, 2, 1, 1, 2, 3});
  ramp->AddComponent<MeshCollider>()->setSharedMesh(mesh);
  GameObject* crate = Box("crate", Vector3(0, 7, 0));
  Body(crate);
  Steps(120);
  EXPECT_NEAR(crate->transform()->position().y, 5.5f, 0.05f);
}

TEST_F(ColliderTest, ChildCollidersBelongToTheNearestBodyAbove) {
  GameObject* truck = GameObject::Create("truck");
  truck->transform()->setPosition(Vector3(0, 3, 0));
  Rigidbody* truckBody = Body(truck);
  GameObject* cab = Box("cab", Vector3(0, 0, 1.5f));
  // Passing false keeps the local position, so the cab sits 1.5 ahead of the truck at the truck's
  // own height. Keeping the world position would leave it at y = 0, three below.
  cab->transform()->SetParent(truck->transform(), false);
  GameObject* trailer = Box("trailer", Vector3(0, 0, -1.5f));
  trailer->transform()->SetParent(truck->transform(), false);
  GameObject* wheel = Box("wheel", Vector3(0, 5, 0));
  // The wheel hangs two levels under the truck but has a Rigidbody of its own, and the nearest one
  // upwards wins.
  wheel->transform()->SetParent(trailer->transform(), false);
  Rigidbody* wheelBody = Body(wheel);
  // Without gravity the wheel stays above and does not drop onto the truck while it settles.
  wheelBody->setUseGravity(false);

  EXPECT_EQ(cab->GetComponent<BoxCollider>()->attachedRigidbody(), truckBody);
  EXPECT_EQ(trailer->GetComponent<BoxCollider>()->attachedRigidbody(), truckBody);
  EXPECT_EQ(wheel->GetComponent<BoxCollider>()->attachedRigidbody(), wheelBody);
  Steps(100);
  // The two boxes form one body: it rests level on the floor, the children carried along.
  EXPECT_NEAR(truck->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(cab->transform()->position().z, 1.5f, 0.03f);
  EXPECT_NEAR(trailer->transform()->position().y, 0.5f, 0.03f);

  // Without the body the children become static where they are.
  Object::DestroyImmediate(truckBody);
  EXPECT_EQ(cab->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_TRUE(cab->GetComponent<BoxCollider>()->isInWorld());
}

TEST_F(ColliderTest, BouncinessIsTheMeanOfBothMaterials) {
  struct Case {
    float bounciness;
    float minPeak, maxPeak;
  };
  // Dropped from 2 m (bottom at 1.5 m above the floor of bounciness 0).
  const Case cases[] = {{0.0f, 0.0f, 0.6f}, {1.0f, 0.7f, 1.3f}};  // 1 -> mean 0.5 -> a quarter of the height
  // The balls fall side by side 5 apart, so they do not meet.
  float x = -5;
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.bounciness);
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->setPosition(Vector3(x, 2, 0));
    x += 5;
    auto* c = ball->AddComponent<SphereCollider>();
    // With bounciness 1 the mean with the floor is 0.5, so the ball leaves at half its impact
    // speed. It rises 1.5 * 0.25 = 0.375, which puts the centre near 0.88 for a radius of 0.5,
    // inside the range of 0.7 to 1.3. With 0 it stays near 0.5.
    c->setMaterial(PhysicMaterial{0.6f, 0.6f, tc.bounciness});
    Body(ball);
    // The fall of 1.5 takes about 0.55 s and these steps last 0.7 s. Measuring earlier would
    // record the drop itself as the peak.
    Steps(35);  // past the first impact
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
      Steps(1);
      peak = std::max(peak, ball->transform()->position().y);
    }
    EXPECT_GE(peak, tc.minPeak);
    EXPECT_LE(peak, tc.maxPeak);
  }
}

TEST_F(ColliderTest, BadShapesAreRefusedWithOneWarningAndCanBeFixed) {
  // Each case adds a collider with a refused shape, names the warning it must give, and holds a
  // repair that goes through the same setter.
  struct Case {
    const char* name;
    std::function<Collider*(GameObject*)> add;
    const char* problem;
    std::function<void(Collider*)> fix;
  };
  const Case cases[] = {
      {"negative box",
       [](GameObject* o) -> Collider* {
         auto* c = o->AddComponent<BoxCollider>();
         c->setSize(Vector3(1, -2, 1));
         return c;
       },
       "BoxCollider on 'negative box': negative size (1, -2, 1); collider not created",
       [](Collider* c) { static_cast<BoxCollider*>(c)->setSize(V3::one); }},
      {"negative sphere",
       [](GameObject* o) -> Collider* {
         auto* c = o->AddComponent<SphereCollider>();
         c->setRadius(-1);
         return c;
       },
       "SphereCollider on 'negative sphere': negative radius",
       [](Collider* c) { static_cast<SphereCollider*>(c)->setRadius(1); }},
      {"capsule",
       [](GameObject* o) -> Collider* {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->setHeight(-3);
         return c;
       },
       "CapsuleCollider on 'capsule': negative height",
       [](Collider* c) { static_cast<CapsuleCollider*>(c)->setHeight(3); }},
      {"empty mesh",
       [](GameObject* o) -> Collider* {
         auto* c = o->AddComponent<MeshCollider>();
         c->setSharedMesh(std::make_shared<MeshData>());
         return c;
       },
       "MeshCollider on 'empty mesh': mesh has no vertices; collider not created",
       [](Collider* c) { static_cast<MeshCollider*>(c)->setSharedMesh(CubeMesh(0.5f)); }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Captures from before the collider is added, so a warning counts whether it comes from the
    // setter, the body or a step.
    LogCapture log;
    GameObject* o = GameObject::Create(tc.name);
    o->transform()->setPosition(Vector3(0, 10, 0));
    Collider* c = tc.add(o);
    Body(o);
    Steps(3);
    // Adding the body and running three steps must not repeat the warning; a bad shape is reported
    // once and not on each attempt.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, tc.problem));
    EXPECT_FALSE(c->isInWorld());
    // The query looks where the object stands, so an empty result shows that no substitute shape
    // was put there.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 10, 0), 0.1f).empty());
    tc.fix(c);
    // No step runs between the repair and this check: the setter itself must bring the collider
    // into the world.
    EXPECT_TRUE(c->isInWorld());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The next case uses the same place and expects its query to find nothing.
    Object::DestroyImmediate(o);
  }
}

// A collider with no mesh yet is an ordinary state, for instance before its mesh is assigned,
// unlike an assigned mesh without vertices, which gets a warning.
TEST_F(ColliderTest, MeshColliderWithoutAMeshWaitsQuietly) {
  LogCapture log;
  GameObject* o = GameObject::Create("road");
  auto* c = o->AddComponent<MeshCollider>();
  Steps(2);
  EXPECT_FALSE(c->isInWorld());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace

namespace {

TEST_F(ColliderTest, CopiesOfATemplateAreBodiesOfTheirOwn) {
  // The template is detached from the scene and owned by this pointer, and it must live until both
  // copies are made.
  std::unique_ptr<GameObject> proto = GameObject::CreateDetached("car");
  auto* box = proto->AddComponent<BoxCollider>();
  box->setSize(Vector3(1, 0.4f, 2));
  auto* rb = proto->AddComponent<Rigidbody>();
  rb->setMass(3);
  rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* a = Object::Instantiate(proto.get());
  GameObject* b = Object::Instantiate(proto.get());
  // The copies start at different places and heights, so sharing a body or shape with each other
  // would show in where they end up.
  a->transform()->setPosition(Vector3(-2, 2, 0));
  b->transform()->setPosition(Vector3(2, 4, 0));
  Steps(100);
  // The copied box is 0.4 high, so it rests at 0.2. A default unit box would rest at 0.5, which
  // makes this a check that the size was copied.
  EXPECT_NEAR(a->transform()->position().y, 0.2f, 0.03f);
  EXPECT_NEAR(b->transform()->position().y, 0.2f, 0.03f);
  EXPECT_EQ(b->GetComponent<Rigidbody>()->mass(), 3.0f);
  // The copied collider must point to the body of its own object, not to the template's.
  EXPECT_EQ(a->GetComponent<BoxCollider>()->attachedRigidbody(), a->GetComponent<Rigidbody>());
  EXPECT_FALSE(box->isInWorld());  // the template itself stays out
}

}  // namespace
