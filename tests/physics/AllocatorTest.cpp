// Bullet's blocks are recycled: a scene that keeps making and dropping contacts, compound pairs
// and overlap queries takes nothing more from the heap once it has run a while, and the kept
// query buffers give the same answers as the plain queries.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsAllocator.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class AllocatorTest : public physics_test::PhysicsTest {
 protected:
  // Two-box trucks (compound shapes) falling through a row of boxes switched off and on in turn.
  void BuildTraffic() {
    for (int i = 0; i < 6; ++i) {
      GameObject* truck = GameObject::Create("truck");
      truck->transform()->setPosition(Vector3(2.0f * static_cast<float>(i), 4.0f, 0.0f));
      Body(truck);
      Box("cab", V3::zero)->transform()->SetParent(truck->transform(), false);
      Box("bed", Vector3(0, 0, 1.2f))->transform()->SetParent(truck->transform(), false);
      trucks.push_back(truck);
      row.push_back(Box("row", Vector3(2.0f * static_cast<float>(i), 0.0f, 0.5f), Vector3(1.5f, 0.5f, 3.0f)));
    }
  }
  // One round: the trucks are lifted again, every other box of the row toggled, the row queried.
  void Round(int n, std::vector<Collider*>& found) {
    for (size_t i = 0; i < trucks.size(); ++i) {
      trucks[i]->transform()->setPosition(Vector3(2.0f * static_cast<float>(i), 3.0f, 0.0f));
      trucks[i]->transform()->setRotation(Quat::identity);
      trucks[i]->GetComponent<Rigidbody>()->setVelocity(V3::zero);
      trucks[i]->GetComponent<Rigidbody>()->setAngularVelocity(V3::zero);
    }
    for (size_t i = static_cast<size_t>(n % 2); i < row.size(); i += 2)
      row[i]->GetComponent<BoxCollider>()->setEnabled(!row[i]->GetComponent<BoxCollider>()->enabled());
    for (int s = 0; s < 40; ++s) {
      Steps(1);
      Physics::OverlapBoxNonAlloc(Vector3(5.0f, 1.0f, 0.5f), Vector3(6.0f, 2.0f, 2.0f), found);
    }
  }
  std::vector<GameObject*> trucks, row;
};

TEST_F(AllocatorTest, SteadyContactsAndQueriesTakeNothingMoreFromTheHeap) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers keep Bullet's own allocator";
#endif
  BuildTraffic();
  std::vector<Collider*> found;
  for (int n = 0; n < 6; ++n) Round(n, found);  // every block size the scene needs has been freed once
  const PhysicsAllocatorStats before = PhysicsAllocatorFigures();
  for (int n = 0; n < 6; ++n) Round(n, found);
  const PhysicsAllocatorStats after = PhysicsAllocatorFigures();
  EXPECT_EQ(after.fromHeap, before.fromHeap);
  EXPECT_GT(after.reused, before.reused) << "the scene made and dropped no Bullet blocks: it tests nothing";
}

TEST_F(AllocatorTest, KeptBuffersAnswerAsThePlainQueriesAndAreClearedFirst) {
  BuildTraffic();
  Steps(30);
  std::vector<Collider*> found(3, nullptr);  // stale entries from an earlier use
  const Vector3 center(5.0f, 0.5f, 0.5f), half(6.0f, 1.0f, 2.0f);
  Physics::OverlapBoxNonAlloc(center, half, found);
  EXPECT_EQ(found, Physics::OverlapBox(center, half));
  EXPECT_FALSE(found.empty());
  Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0.5f), 1.0f, found);
  EXPECT_EQ(found, Physics::OverlapSphere(Vector3(0, 0, 0.5f), 1.0f));
  Physics::OverlapBoxNonAlloc(Vector3(100, 100, 100), V3::one, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
