#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <typeinfo>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace physics_detail {

struct BodyRec;
struct RigidSlot;

/// Everything the simulation keeps for one registered collider.
struct ColliderSlot {
  Collider* collider = nullptr;
  uint64_t id = 0;

  RigidSlot* owner = nullptr;
  bool ownerKnown = false;
  Transform* parentSeen = nullptr;

  ColliderShape desc;
  std::unique_ptr<btCollisionShape> shape;  // in world scale, centred on the collider's centre
  std::unique_ptr<btTriangleMesh> triangles;
  bool shapeDirty = true;
  bool needsRecord = true;
  Vector3 builtScale{1.0f};
  bool builtConcave = false;

  int layer = 0;
  int queryLayer = 0;            // the layer queries see: the object's, however recently changed
  GameObject* object = nullptr;  // whose layer it takes
  size_t listIndex = 0;          // in the flat list of all slots
  bool trigger = false;
  PhysicMaterial material;

  BodyRec* rec = nullptr;        // the collision object it is part of
  std::unique_ptr<BodyRec> own;  // that object when it is the collider's alone (static, body trigger)
  int childIndex = -1;
  btTransform local = btTransform::getIdentity();  // pose in the body's frame
};

/// One registered Rigidbody with the colliders that move with it.
struct RigidSlot {
  Rigidbody* rb = nullptr;
  uint64_t id = 0;
  std::vector<ColliderSlot*> members;  // by creation order
  std::unique_ptr<BodyRec> body;
  bool dirty = true;
  bool moved = false;
  bool stepping = false;  // in the list of bodies a step looks at
  int quietSteps = 0;     // steps in a row a dynamic body has been still, alone on static ground
  btVector3 prePosition{0, 0, 0};
  btQuaternion preRotation = btQuaternion::getIdentity();
  Vector3 preVelocity{0.0f};
  // Bullet's damping for the drags and step it was last worked out for: a power per body per step.
  struct Damping {
    float drag = -1.0f, angularDrag = -1.0f, dt = -1.0f;
    float linear = 0.0f, angular = 0.0f;
  } damping;
};

/// One collision object in the simulation: a static collider, a body (its solid colliders as a
/// compound), or a trigger collider that rides on a body.
struct BodyRec {
  enum class Kind { Static, Body, Follower };
  Kind kind = Kind::Static;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCompoundShape> compound;
  RigidSlot* rigid = nullptr;
  std::vector<ColliderSlot*> parts;  // compound children by index, or the single collider
  uint32_t layers = 0;               // layers of the parts
  uint32_t touches = 0;              // layers any part touches
  uint32_t queryLayers = 0;          // the parts' layers as queries see them
  bool trigger = false;
  bool dynamic = false;
  bool inWorld = false;

  ColliderSlot* Part(int index) const {
    if (compound) return index >= 0 && index < static_cast<int>(parts.size()) ? parts[index] : nullptr;
    return parts.empty() ? nullptr : parts[0];
  }
};

}  // namespace physics_detail

using physics_detail::BodyRec;
using physics_detail::ColliderSlot;
using physics_detail::RigidSlot;

namespace {

// Extra room a trigger pair may have and still count as overlapping; solid contacts use Bullet's own.
constexpr float kOverlapSlack = 1e-4f;
constexpr float kMaxQueryDistance = 1e5f;
constexpr float kMinExtent = 1e-4f;
// Bullet rounds box corners by the margin; query boxes keep them nearly sharp.
constexpr float kProbeMargin = 0.002f;

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vector3 ToGlm(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
Quaternion ToGlm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

btTransform Pose(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

BodyRec* RecOf(const btCollisionObject* o) { return o ? static_cast<BodyRec*>(o->getUserPointer()) : nullptr; }
BodyRec* RecOf(const void* clientObject) { return RecOf(static_cast<const btCollisionObject*>(clientObject)); }
ColliderSlot* SlotOf(const btCollisionShape* s) {
  return s ? static_cast<ColliderSlot*>(s->getUserPointer()) : nullptr;
}

uint32_t TouchMask(int layer) {
  uint32_t m = 0;
  for (int l = 0; l < LayerMask::kCount; ++l)
    if (Physics::LayersCollide(layer, l)) m |= LayerMask::Bit(l);
  return m;
}

/// Whether two collision objects may produce contacts at all.
bool MayTouch(const BodyRec& a, const BodyRec& b) {
  if (a.rigid && a.rigid == b.rigid) return false;
  if (!a.rigid && !b.rigid) return false;
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  return (a.layers & b.touches) != 0;
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    BodyRec* a = RecOf(p0->m_clientObject);
    BodyRec* b = RecOf(p1->m_clientObject);
    return a && b && MayTouch(*a, *b);
  }
};

// Compound children carry their own layers.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  ColliderSlot* a = SlotOf(s0);
  ColliderSlot* b = SlotOf(s1);
  return !a || !b || Physics::LayersCollide(a->layer, b->layer);
}

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  ColliderSlot* a = SlotOf(w0->getCollisionShape());
  ColliderSlot* b = SlotOf(w1->getCollisionShape());
  if (a && b) {
    cp.m_combinedFriction = 0.5f * (a->material.dynamicFriction + b->material.dynamicFriction);
    cp.m_combinedRestitution = 0.5f * (a->material.bounciness + b->material.bounciness);
  }
  return false;
}

/// Bullet's damping factor per second for a drag that takes v to v / (1 + drag * dt) each step.
float DragToDamping(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

btVector3 LinearFactor(RigidbodyConstraints c) {
  return btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  return btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                   HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

// Queries read the layers objects have now, while records take up layer changes only at the next
// step. Each slot and record keeps the layers queries see, looked at again only after some object's
// layer changed: a query passes over hundreds of candidates and must not visit their objects.
int LiveLayer(const ColliderSlot* s) { return s->collider->gameObject()->layer(); }

void SeeLayer(ColliderSlot& s, BodyRec& r) {
  s.queryLayer = LiveLayer(&s);
  r.queryLayers |= LayerMask::Bit(s.queryLayer);
}

struct QueryFilter {
  uint32_t mask;
  bool triggers;
  bool Accepts(const BodyRec* r) const {
    return r && r->inWorld && (triggers || !r->trigger) && (r->queryLayers & mask) != 0;
  }
  bool Accepts(const ColliderSlot* s) const {
    return s && (LayerMask::Bit(s->queryLayer) & mask) != 0 && (triggers || !s->trigger);
  }
};

int ShapeIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(RecOf(proxy->m_clientObject)); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    BodyRec* rec = RecOf(r.m_collisionObject);
    ColliderSlot* s = rec ? rec->Part(ShapeIndex(r.m_localShapeInfo)) : nullptr;
    if (!filter.Accepts(s)) return m_closestHitFraction;
    slot = s;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  QueryFilter filter;
  ColliderSlot* slot = nullptr;
};

struct RayHitRecord {
  float fraction;
  ColliderSlot* slot;
  btVector3 point;
  btVector3 normal;
};

struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& f, const btVector3& t, QueryFilter q) : from(f), to(t), filter(q) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(RecOf(proxy->m_clientObject)); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    BodyRec* rec = RecOf(r.m_collisionObject);
    ColliderSlot* s = rec ? rec->Part(ShapeIndex(r.m_localShapeInfo)) : nullptr;
    if (!filter.Accepts(s)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, s, from.lerp(to, r.m_hitFraction), n});
    return m_closestHitFraction;
  }
  btVector3 from, to;
  QueryFilter filter;
  std::vector<RayHitRecord> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(RecOf(proxy->m_clientObject)); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    BodyRec* rec = RecOf(r.m_hitCollisionObject);
    ColliderSlot* s = rec ? rec->Part(ShapeIndex(r.m_localShapeInfo)) : nullptr;
    if (!filter.Accepts(s)) return m_closestHitFraction;
    slot = s;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  QueryFilter filter;
  ColliderSlot* slot = nullptr;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* p, QueryFilter f, std::vector<ColliderSlot*>& into)
      : probe(p), filter(f), found(into) {
    found.clear();
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    BodyRec* rec = RecOf(proxy->m_clientObject);
    if (!filter.Accepts(rec)) return false;
    if (!Inside(*rec)) return true;
    for (ColliderSlot* s : rec->parts)
      if (filter.Accepts(s)) found.push_back(s);
    return false;
  }
  /// A convex object whose box lies wholly within an upright probe box overlaps it with every
  /// part: those need no contact points worked out. Traffic near the car mostly lies so.
  bool Inside(const BodyRec& rec) const {
    if (!upright) return false;
    const btCollisionObject& o = *rec.object;
    const btCollisionShape* shape = o.getCollisionShape();
    if (!shape->isConvex() && !(rec.compound && shape == rec.compound.get())) return false;
    btVector3 lo, hi;
    shape->getAabb(o.getWorldTransform(), lo, hi);
    return lo.x() >= innerMin.x() && lo.y() >= innerMin.y() && lo.z() >= innerMin.z() && hi.x() <= innerMax.x() &&
           hi.y() <= innerMax.y() && hi.z() <= innerMax.z();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > kOverlapSlack) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    BodyRec* rec = RecOf(other->getCollisionObject());
    ColliderSlot* s = rec ? rec->Part(probeFirst ? index1 : index0) : nullptr;
    if (filter.Accepts(s)) found.push_back(s);
    return 0;
  }
  const btCollisionObject* probe;
  QueryFilter filter;
  std::vector<ColliderSlot*>& found;
  bool upright = false;  // an unturned box, whose inner box is:
  btVector3 innerMin{0, 0, 0}, innerMax{0, 0, 0};
};

enum class Phase { Enter, Stay, Exit };

/// The order two objects are handed to the narrowphase and the solver in: by the ids of the
/// components behind them, which stay the same however and whenever the objects were built.
uint64_t OrderKey(const btCollisionObject* o) {
  const BodyRec* r = RecOf(o);
  if (!r) return 0;
  if (r->kind == BodyRec::Kind::Body) return r->rigid->id;
  return r->parts.empty() ? 0 : r->parts[0]->id;
}

/// A dynamic body put to sleep: still, touching nothing but static ground.
bool Asleep(const btCollisionObject* o) {
  const BodyRec* r = RecOf(o);
  return r && r->kind == BodyRec::Kind::Body && o->getActivationState() == ISLAND_SLEEPING;
}

bool SolidStatic(const btCollisionObject* o) {
  const BodyRec* r = RecOf(o);
  return r && r->kind == BodyRec::Kind::Static && !r->trigger;
}

bool SleeperOnGround(const btCollisionObject* a, const btCollisionObject* b) {
  return (Asleep(a) && SolidStatic(b)) || (Asleep(b) && SolidStatic(a));
}

/// Bullet passes over pairs of objects that are both inactive, which a sleeper carried by
/// MovePosition is; here only a sleeper's ground is passed over. Remembers the sleepers a
/// step has to wake.
struct SleepAwareDispatcher final : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return !SleeperOnGround(a, b) && a->checkCollideWith(b) && b->checkCollideWith(a);
  }
  std::vector<btCollisionObject*> waking;
};

// Bullet's own near callback, with the pair's objects in key order rather than in the order
// their broadphase entries were made.
void OrderedNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (OrderKey(b) < OrderKey(a)) std::swap(a, b);
  if (SleeperOnGround(a, b)) {
    // The contacts it fell asleep with still hold while it is carried over the same ground.
    // Ground it has not met yet, or leaving the box of what it rests on, wakes it.
    if (!pair.m_algorithm || !TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax,
                                                   pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax))
      static_cast<SleepAwareDispatcher&>(dispatcher).waking.push_back(Asleep(a) ? a : b);
    return;
  }
  if (!dispatcher.needsCollision(a, b)) return;
  btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
  btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
  if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return;
  btManifoldResult result(&wa, &wb);
  if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
    pair.m_algorithm->processCollision(&wa, &wb, info, &result);
  } else {
    btScalar toi = pair.m_algorithm->calculateTimeOfImpact(a, b, info, &result);
    if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
  }
}

/// Bullet refreshes the box of every active object each step. Here whatever is placed from
/// outside has its box refreshed as it is placed, so a step needs it only for the bodies the
/// solver moves; a level full of resting kinematic scenery then costs nothing per step.
///
/// The solver's answer depends on the order it takes contacts in. Bullet's order follows the
/// history of the broadphase and of the object list (when objects were added, moved or rebuilt),
/// which queries between steps change; here contacts are put in key order and solved together.
/// Islands are not needed for that: every body is kept awake and islands never interact.
class Dynamics final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isActive() && !b->isKinematicObject()) updateSingleAabb(b);
    }
  }

  /// The bodies a step looks at (see Impl::steppingBodies): a kinematic body outside them has
  /// stood still since a step that left its velocity as every later one would work it out.
  const std::vector<RigidSlot*>* stepping = nullptr;

  void saveKinematicState(btScalar timeStep) override {
    for (RigidSlot* g : *stepping) {
      if (!g->body || !g->body->inWorld) continue;
      auto* b = static_cast<btRigidBody*>(g->body->object.get());
      if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(timeStep);
    }
  }

  // A sleeper stands still with no force on it: damping, prediction and the solve would leave it
  // as it is, so they pass it over.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isStaticOrKinematicObject() || Asleep(b)) continue;
      b->applyDamping(timeStep);
      b->predictIntegratedTransform(timeStep, b->getInterpolationWorldTransform());
    }
  }

  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    WakeTouched();
    OrderManifolds();
  }

  void calculateSimulationIslands() override {
    if (m_constraints.size() > 0) btDiscreteDynamicsWorld::calculateSimulationIslands();
  }

  void solveConstraints(btContactSolverInfo& info) override {
    if (m_constraints.size() > 0) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    btDispatcher* dispatcher = getDispatcher();
    responding_.clear();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      // A sleeper's contacts are those it fell asleep with, on ground that does not move.
      if (m->getNumContacts() > 0 && dispatcher->needsResponse(m->getBody0(), m->getBody1()) &&
          !Asleep(m->getBody0()) && !Asleep(m->getBody1()))
        responding_.push_back(m);
    }
    moving_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject() && !Asleep(m_nonStaticRigidBodies[i]))
        moving_.push_back(m_nonStaticRigidBodies[i]);
    auto byKey = [](const btCollisionObject* x, const btCollisionObject* y) { return OrderKey(x) < OrderKey(y); };
    if (!std::is_sorted(moving_.begin(), moving_.end(), byKey)) std::sort(moving_.begin(), moving_.end(), byKey);
    m_constraintSolver->prepareSolve(static_cast<int>(moving_.size()), static_cast<int>(responding_.size()));
    if (!moving_.empty())
      m_constraintSolver->solveGroup(moving_.data(), static_cast<int>(moving_.size()), responding_.data(),
                                     static_cast<int>(responding_.size()), nullptr, 0, info, m_debugDrawer, dispatcher);
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

  /// Sleepers that met another body this step, or whose ground changed, wake in time for its
  /// solve, their ground looked at again from where they are now. A body touching another is
  /// not still.
  void WakeTouched() {
    auto& d = static_cast<SleepAwareDispatcher&>(*getDispatcher());
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      const btCollisionObject* o[2] = {m->getBody0(), m->getBody1()};
      if (m->getNumContacts() == 0 || !d.needsResponse(o[0], o[1])) continue;
      BodyRec* r0 = RecOf(o[0]);
      BodyRec* r1 = RecOf(o[1]);
      // Kinematic bodies carry Bullet's static flag too: what counts is the record.
      if (!r0 || !r1 || r0->kind == BodyRec::Kind::Static || r1->kind == BodyRec::Kind::Static) continue;
      for (const btCollisionObject* x : o) {
        BodyRec* r = RecOf(x);
        if (!r->rigid) continue;
        r->rigid->quietSteps = 0;
        if (Asleep(x)) d.waking.push_back(const_cast<btCollisionObject*>(x));
      }
    }
    if (d.waking.empty()) return;
    std::sort(d.waking.begin(), d.waking.end());
    d.waking.erase(std::unique(d.waking.begin(), d.waking.end()), d.waking.end());
    for (btCollisionObject* x : d.waking) {
      btRigidBody* b = btRigidBody::upcast(x);
      b->forceActivationState(DISABLE_DEACTIVATION);
      b->applyGravity();  // the step gave gravity to the bodies awake at its start
      RecOf(x)->rigid->quietSteps = 0;
    }
    auto woken = [&](const btCollisionObject* x) { return std::binary_search(d.waking.begin(), d.waking.end(), x); };
    btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair& pair = pairs[i];
      auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if ((woken(a) && SolidStatic(b)) || (woken(b) && SolidStatic(a))) d.getNearCallback()(pair, d, getDispatchInfo());
    }
    d.waking.clear();
  }

 private:
  struct Keyed {
    uint64_t a, b;
    int empty, index0, index1, part0, part1;
    btPersistentManifold* manifold;
    auto Tie() const { return std::tie(a, b, empty, index0, index1, part0, part1); }
  };
  std::vector<Keyed> keyed_;
  std::vector<btPersistentManifold*> responding_;
  std::vector<btCollisionObject*> moving_;

  /// Manifolds by the keys of their objects, then by the compound children or triangles that
  /// touch (a body has one manifold per child pair).
  void OrderManifolds() {
    btDispatcher* dispatcher = getDispatcher();
    const int n = dispatcher->getNumManifolds();
    if (n < 2) return;
    btPersistentManifold** list = dispatcher->getInternalManifoldPointer();
    keyed_.clear();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = list[i];
      Keyed k{OrderKey(m->getBody0()), OrderKey(m->getBody1()), 1, -1, -1, -1, -1, m};
      if (m->getNumContacts() > 0) {
        const btManifoldPoint& p = m->getContactPoint(0);
        k.empty = 0;
        k.index0 = p.m_index0;
        k.index1 = p.m_index1;
        k.part0 = p.m_partId0;
        k.part1 = p.m_partId1;
      }
      keyed_.push_back(k);
    }
    auto less = [](const Keyed& x, const Keyed& y) { return x.Tie() < y.Tie(); };
    // Last step's order holds until manifolds come or go.
    if (!std::is_sorted(keyed_.begin(), keyed_.end(), less)) std::sort(keyed_.begin(), keyed_.end(), less);
    for (int i = 0; i < n; ++i) {
      list[i] = keyed_[i].manifold;
      list[i]->m_index1a = i;
    }
  }
};

}  // namespace

// ---- The simulation -----------------------------------------------------------------------------

struct PhysicsWorld::Impl final : TransformWatcher {
  explicit Impl(World& w) : world(w) {
    dynamics.setGravity(ToBt(Physics::gravity()));
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.stepping = &steppingBodies;
    // A moving body's broadphase box reaches half its size ahead, so a car re-files itself every
    // few steps rather than every step. Only more pairs are looked at; contacts are the same.
    broadphase.m_prediction = 0.5f;
    dynamics.getDispatchInfo().m_deterministicOverlappingPairs = true;
    dispatcher.setNearCallback(&OrderedNearCallback);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &CombineMaterials;
  }

  ~Impl() {
    for (auto& [t, w] : watched)
      if (t->watcher() == this) t->Watch(nullptr);
    for (auto& [id, g] : rigids) {
      if (g->body) RemoveRec(*g->body);
      g->rb->slot_ = nullptr;
      g->rb->physics_ = nullptr;
    }
    for (auto& [id, c] : colliders) {
      if (c->own) RemoveRec(*c->own);
      c->collider->slot_ = nullptr;
      c->collider->physics_ = nullptr;
    }
  }

  World& world;
  btDefaultCollisionConfiguration config;
  SleepAwareDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  Dynamics dynamics{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;
  std::map<uint64_t, std::unique_ptr<RigidSlot>> rigids;
  std::vector<std::pair<ColliderSlot*, std::unique_ptr<BodyRec>>> spareFollowers;  // during a rebuild
  std::vector<ColliderSlot*> colliderList;  // the same slots, to walk quickly in any order
  std::vector<Collider*> collidersBelow;  // kept for AddRigidbody, which runs as pooled objects wake
  bool dirty = false;
  int objects = 0;

  // Slots Flush has to look at, by id: a slot may be gone by then. Flush works through them in
  // id order, as a walk over all slots would.
  std::vector<uint64_t> queuedColliders, queuedRigids, flushing;

  void Queue(ColliderSlot& c) {
    queuedColliders.push_back(c.id);
    dirty = true;
  }
  void Queue(RigidSlot& g) {
    queuedRigids.push_back(g.id);
    dirty = true;
  }

  // The transforms of registered colliders and bodies are watched, so that taking up moves
  // looks only at the transforms that changed.
  struct Watched {
    std::vector<ColliderSlot*> colliders;
    std::vector<RigidSlot*> rigids;
  };
  std::unordered_map<Transform*, Watched> watched;
  std::vector<Transform*> changed, syncing;
  std::vector<RigidSlot*> movedRigids;
  std::vector<ColliderSlot*> movedColliders;

  void TransformChanged(Transform& t) override { changed.push_back(&t); }

  // The bodies a step looks at, by id: every dynamic body, and a kinematic one from when it is
  // moved or given a velocity until it has been still for a step. Scenery that holds its
  // triggers on a kinematic body then costs nothing per step.
  std::vector<RigidSlot*> steppingBodies;

  void Wake(RigidSlot& g) {
    if (g.stepping) return;
    g.stepping = true;
    steppingBodies.insert(std::upper_bound(steppingBodies.begin(), steppingBodies.end(), &g,
                                           [](const RigidSlot* x, const RigidSlot* y) { return x->id < y->id; }),
                          &g);
  }

  void StopStepping(RigidSlot& g) {
    if (!g.stepping) return;
    g.stepping = false;
    steppingBodies.erase(std::remove(steppingBodies.begin(), steppingBodies.end(), &g), steppingBodies.end());
  }

  /// A dynamic body still for this long, touching only static ground, sleeps: it is left out
  /// of the solve and of its ground's contacts until something wakes it. Being carried by
  /// MovePosition over the same ground keeps it asleep, as traffic rides its lane.
  static constexpr int kStepsToSleep = 20;
  static constexpr float kSleepSpeed = 0.05f;  // units (or radians) per second

  void EndSleep(RigidSlot& g) {
    g.quietSteps = 0;
    btRigidBody* body = BodyOf(g);
    if (body && body->getActivationState() == ISLAND_SLEEPING) body->forceActivationState(DISABLE_DEACTIVATION);
  }

  /// Ground moved or taken away no longer holds what sleeps on it.
  void WakeTouching(const btCollisionObject* ground) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* other = m->getBody0() == ground   ? m->getBody1()
                                       : m->getBody1() == ground ? m->getBody0()
                                                                 : nullptr;
      if (other && Asleep(other)) EndSleep(*RecOf(other)->rigid);
    }
  }

  void CountStill(RigidSlot& g, btRigidBody& body) {
    if (body.getActivationState() == ISLAND_SLEEPING || !g.body->inWorld) return;
    const float limit = kSleepSpeed * kSleepSpeed;
    const bool still = body.getLinearVelocity().length2() < limit && body.getAngularVelocity().length2() < limit;
    g.quietSteps = still ? g.quietSteps + 1 : 0;
    if (g.quietSteps < kStepsToSleep) return;
    body.forceActivationState(ISLAND_SLEEPING);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }

  /// A kinematic body that neither moved nor had a velocity before or after this step would
  /// come out of the next one just the same.
  bool AtRest(const RigidSlot& g) const {
    const btRigidBody* body = BodyOf(g);
    return g.rb->isKinematic_ && !g.moved && !g.rb->hasMovePosition_ && !g.rb->hasMoveRotation_ &&
           g.preVelocity == V3::zero && (!body || body->getLinearVelocity().isZero());
  }

  void Watch(Transform* t, ColliderSlot* c, RigidSlot* g) {
    auto [it, fresh] = watched.try_emplace(t);
    if (c) it->second.colliders.push_back(c);
    if (g) it->second.rigids.push_back(g);
    if (fresh) t->Watch(this);
  }

  void Unwatch(Transform* t, ColliderSlot* c, RigidSlot* g) {
    auto it = watched.find(t);
    if (it == watched.end()) return;
    auto& w = it->second;
    if (c) w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
    if (g) w.rigids.erase(std::remove(w.rigids.begin(), w.rigids.end(), g), w.rigids.end());
    if (!w.colliders.empty() || !w.rigids.empty()) return;
    if (t->watcher() == this) t->Watch(nullptr);
    watched.erase(it);
  }

  // Contact bookkeeping.
  struct Pair {
    ColliderSlot* aSlot = nullptr;  // only valid while collecting
    Collider* a = nullptr;          // a was created before b
    Collider* b = nullptr;
    uint64_t aId = 0, bId = 0;
    bool trigger = false;
    bool enteredA = false;  // each side that heard the enter hears the exit
    bool enteredB = false;
    bool dead = false;
    uint32_t firstRun = 0, runCount = 0;  // its contacts this step: runs of touches (none for triggers)
  };
  struct Touch {
    uint64_t aId, bId;
    Collider* a;
    Collider* b;
    bool trigger;
    Vector3 point;
    Vector3 normal;  // toward a
    float separation;
    size_t order;  // as Bullet reported it: ties keep that order
  };
  std::vector<Pair> pairs, nextPairs, exits;
  std::vector<Touch> touches;
  // Touches come in runs, one for each pair of colliders in each manifold.
  struct Run {
    uint64_t aId, bId;
    size_t order, start, count;
  };
  std::vector<Run> runs;  // in the order of their collider ids, then of Bullet's report
  std::vector<Component*> receivers;
  Collision collision;

  // ---- Records ----

  void AddRec(BodyRec& r) {
    r.object->setUserPointer(&r);
    if (r.kind == BodyRec::Kind::Body)
      dynamics.addRigidBody(static_cast<btRigidBody*>(r.object.get()), 1, -1);
    else
      dynamics.addCollisionObject(r.object.get(), 1, -1);
    r.inWorld = true;
    ++objects;
  }

  void RemoveRec(BodyRec& r) {
    if (!r.inWorld) return;
    if (r.kind == BodyRec::Kind::Static) WakeTouching(r.object.get());
    if (r.kind == BodyRec::Kind::Body)
      dynamics.removeRigidBody(static_cast<btRigidBody*>(r.object.get()));
    else
      dynamics.removeCollisionObject(r.object.get());
    r.inWorld = false;
    --objects;
  }

  static btTransform ColliderPose(const ColliderSlot& c) {
    const Transform* t = c.collider->transform();
    Quaternion r = t->rotation();
    Vector3 p = t->position() + r * (c.desc.center * t->lossyScale());
    return btTransform(ToBt(r), ToBt(p));
  }

  /// A collider's pose in its body's frame, from the local values between the two alone.
  /// Through world poses it would round differently wherever the body stands, and so depend on
  /// when it was taken up: for a query or for the step.
  static btTransform RelativePose(const Transform* owner, const ColliderSlot& c) {
    const Transform* t = c.collider->transform();
    Matrix4x4 chain(1.0f);
    Quaternion turn = Quat::identity;
    for (const Transform* x = t; x != owner; x = x->parent()) {
      if (!x) return Pose(owner).inverse() * ColliderPose(c);  // not below the body after all
      chain = TRS(x->localPosition(), x->localRotation(), x->localScale()) * chain;
      turn = glm::normalize(x->localRotation() * turn);
    }
    Vector3 p = owner->lossyScale() * Vector3(chain[3]) + turn * (c.desc.center * t->lossyScale());
    return btTransform(ToBt(turn), ToBt(p));
  }

  RigidSlot* FindOwner(const Collider* c) const {
    for (GameObject* o = c->gameObject(); o; o = o->parentObject())
      for (const auto& comp : o->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb->slot_;
    return nullptr;
  }

  void BuildShape(ColliderSlot& c) {
    c.shape.reset();
    c.triangles.reset();
    Collider* col = c.collider;
    c.desc = col->shape();
    c.trigger = col->isTrigger();
    c.material = col->material();
    c.layer = col->gameObject()->layer();
    c.builtScale = col->transform()->lossyScale();
    c.builtConcave = false;
    std::string problem = col->Problem();
    if (!problem.empty()) {
      Log::Warning(col->TypeName() + " on '" + col->name() + "': " + problem + "; collider not created");
      return;
    }
    Vector3 s = glm::abs(c.builtScale);
    const ColliderShape& d = c.desc;
    switch (d.kind) {
      case ColliderShape::Kind::None: return;
      case ColliderShape::Kind::Box: {
        Vector3 half = glm::max(glm::abs(d.size * s) * 0.5f, Vector3(kMinExtent));
        c.shape = std::make_unique<btBoxShape>(ToBt(half));
        break;
      }
      case ColliderShape::Kind::Sphere: {
        float r = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinExtent);
        c.shape = std::make_unique<btSphereShape>(r);
        break;
      }
      case ColliderShape::Kind::Capsule: {
        int axis = d.direction;
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(d.radius * across, kMinExtent);
        float cylinder = std::max(d.height * s[axis] - 2.0f * r, 0.0f);
        if (axis == 0)
          c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
          c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
          c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        const MeshData& mesh = *d.mesh;
        // Bodies need a convex shape; only static meshes may be concave.
        bool concave = !d.convex && !c.owner;
        if (!concave) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(v * c.builtScale), false);
          hull->recalcLocalAabb();
          hull->optimizeConvexHull();
          hull->setMargin(0.01f);
          c.shape = std::move(hull);
        } else {
          auto tm = std::make_unique<btTriangleMesh>();
          const size_t n = mesh.vertices.size();
          for (const auto& tris : mesh.submeshes)
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
              if (tris[i] >= n || tris[i + 1] >= n || tris[i + 2] >= n) continue;
              tm->addTriangle(ToBt(mesh.vertices[tris[i]] * c.builtScale),
                              ToBt(mesh.vertices[tris[i + 1]] * c.builtScale),
                              ToBt(mesh.vertices[tris[i + 2]] * c.builtScale), false);
            }
          if (tm->getNumTriangles() == 0) {
            Log::Warning(col->TypeName() + " on '" + col->name() + "': mesh has no triangles; collider not created");
            return;
          }
          auto bvh = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
          bvh->setMargin(0.01f);
          c.triangles = std::move(tm);
          c.shape = std::move(bvh);
          c.builtConcave = true;
        }
        break;
      }
    }
    c.shape->setUserPointer(&c);
  }

  void BuildStatic(ColliderSlot& c) {
    if (c.own) RemoveRec(*c.own);
    c.own.reset();
    c.rec = nullptr;
    if (!c.shape) return;
    auto rec = std::make_unique<BodyRec>();
    rec->kind = BodyRec::Kind::Static;
    rec->parts = {&c};
    rec->layers = LayerMask::Bit(c.layer);
    rec->touches = TouchMask(c.layer);
    rec->trigger = c.trigger;
    SeeLayer(c, *rec);
    rec->object = std::make_unique<btCollisionObject>();
    rec->object->setCollisionShape(c.shape.get());
    rec->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                   (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    rec->object->setActivationState(ISLAND_SLEEPING);
    rec->object->setWorldTransform(ColliderPose(c));
    c.own = std::move(rec);
    c.rec = c.own.get();
    AddRec(*c.own);
  }

  /// Objects out of the world (a body whose only solid collider is switched off) have no
  /// broadphase entry to update.
  void UpdateAabb(btCollisionObject* o) {
    if (o && o->getBroadphaseHandle()) dynamics.updateSingleAabb(o);
  }

  btRigidBody* BodyOf(const RigidSlot& g) const {
    return g.body ? static_cast<btRigidBody*>(g.body->object.get()) : nullptr;
  }

  void ApplyMass(RigidSlot& g) {
    btRigidBody* body = BodyOf(g);
    if (!body) return;
    EndSleep(g);
    Rigidbody* rb = g.rb;
    if (rb->isKinematic_) {
      body->setMassProps(0, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      if (g.body->compound->getNumChildShapes() > 0) g.body->compound->calculateLocalInertia(rb->mass_, inertia);
      body->setMassProps(rb->mass_, inertia);
    }
    body->setLinearFactor(LinearFactor(rb->constraints_));
    body->setAngularFactor(AngularFactor(rb->constraints_));
    body->updateInertiaTensor();
  }

  /// Builds the group's body afresh. The records and Bullet objects of the last build are made
  /// over in place rather than allocated again: a body whose collider changes size every step
  /// (a car bobbing on its springs) is rebuilt every step.
  void RebuildGroup(RigidSlot& g) {
    g.dirty = false;
    Wake(g);
    Rigidbody* rb = g.rb;
    std::unique_ptr<BodyRec> rec;
    if (btRigidBody* old = BodyOf(g)) {
      rb->velocity_ = ToGlm(old->getLinearVelocity());
      rb->angularVelocity_ = ToGlm(old->getAngularVelocity());
      RemoveRec(*g.body);
    }
    rec = std::move(g.body);
    spareFollowers.clear();
    for (ColliderSlot* m : g.members) {
      if (m->own) {
        RemoveRec(*m->own);
        if (m->own->kind == BodyRec::Kind::Follower) spareFollowers.emplace_back(m, std::move(m->own));
      }
      m->own.reset();
      m->rec = nullptr;
      m->childIndex = -1;
    }
    const Transform* rt = rb->transform();
    btTransform pose = Pose(rt);
    if (!rec) rec = std::make_unique<BodyRec>();
    rec->kind = BodyRec::Kind::Body;
    rec->rigid = &g;
    rec->dynamic = !rb->isKinematic_;
    rec->parts.clear();
    rec->layers = rec->touches = rec->queryLayers = 0;
    rec->trigger = false;
    if (rec->compound) {
      for (int i = rec->compound->getNumChildShapes() - 1; i >= 0; --i) rec->compound->removeChildShapeByIndex(i);
      // Removal by index keeps the old box, which the inertia is taken from; empty, it starts over.
      rec->compound->recalculateLocalAabb();
    } else {
      rec->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(g.members.size()));
    }
    for (ColliderSlot* m : g.members) {
      if (!m->shape) continue;
      m->local = RelativePose(rt, *m);
      if (m->trigger) {
        std::unique_ptr<BodyRec> f = SpareFollower(m);
        f->kind = BodyRec::Kind::Follower;
        f->rigid = &g;
        f->parts.assign(1, m);
        f->layers = LayerMask::Bit(m->layer);
        f->touches = TouchMask(m->layer);
        f->queryLayers = 0;
        SeeLayer(*m, *f);
        f->trigger = true;
        f->dynamic = rec->dynamic;
        MakeFresh<btCollisionObject>(f->object);
        f->object->setCollisionShape(m->shape.get());
        f->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        f->object->setActivationState(DISABLE_DEACTIVATION);
        f->object->setWorldTransform(pose * m->local);
        m->own = std::move(f);
        m->rec = m->own.get();
        AddRec(*m->own);
      } else {
        m->childIndex = rec->compound->getNumChildShapes();
        rec->compound->addChildShape(m->local, m->shape.get());
        rec->parts.push_back(m);
        rec->layers |= LayerMask::Bit(m->layer);
        rec->touches |= TouchMask(m->layer);
        SeeLayer(*m, *rec);
        m->rec = rec.get();
      }
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec->compound.get());
    btRigidBody* body = MakeFresh<btRigidBody>(rec->object, info);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                            (rb->isKinematic_ ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    // Gravity is set per body each step; no gyroscopic torque, which would also turn frozen axes.
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body->setActivationState(DISABLE_DEACTIVATION);
    g.body = std::move(rec);
    ApplyMass(g);
    btRigidBody* b = BodyOf(g);
    if (!rb->isKinematic_) {
      b->setLinearVelocity(ToBt(rb->velocity_));
      b->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    // A kinematic body with nothing solid only carries its triggers, which are objects of their
    // own: in the simulation it would be one more object for every step to pass over.
    if (InSimulation(g))
      AddRec(*g.body);
    else
      g.body->object->setUserPointer(g.body.get());
  }

  /// The follower record a member had in the last build, or a new one.
  std::unique_ptr<BodyRec> SpareFollower(ColliderSlot* m) {
    for (auto& [member, record] : spareFollowers)
      if (member == m && record) return std::move(record);
    return std::make_unique<BodyRec>();
  }

  /// `object` as a newly constructed T, in its own memory when it already holds a T: the same
  /// state a new object starts with, without the allocation.
  template <class T, class... Args>
  static T* MakeFresh(std::unique_ptr<btCollisionObject>& object, Args&&... args) {
    btCollisionObject* held = object.get();
    if (T* same = held && typeid(*held) == typeid(T) ? static_cast<T*>(held) : nullptr) {
      same->~T();
      return new (same) T(std::forward<Args>(args)...);
    }
    object = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(object.get());
  }

  static bool InSimulation(const RigidSlot& g) { return g.body->dynamic || g.body->compound->getNumChildShapes() > 0; }

  void DetachFromOwner(ColliderSlot& c) {
    if (c.own) RemoveRec(*c.own);
    c.own.reset();
    if (RigidSlot* g = c.owner) {
      auto& m = g->members;
      m.erase(std::remove(m.begin(), m.end(), &c), m.end());
      // The compound still lists this collider's shape: take the body out until it is rebuilt.
      if (g->body) RemoveRec(*g->body);
      g->dirty = true;
      Queue(*g);
    }
    c.owner = nullptr;
    c.rec = nullptr;
    c.childIndex = -1;
  }

  static void SortUnique(std::vector<uint64_t>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  }

  void Flush() {
    while (dirty) {
      dirty = false;
      flushing.clear();
      flushing.swap(queuedColliders);
      SortUnique(flushing);
      for (uint64_t id : flushing) {
        auto found = colliders.find(id);
        if (found == colliders.end()) continue;
        ColliderSlot& c = *found->second;
        if (!c.ownerKnown) {
          RigidSlot* owner = FindOwner(c.collider);
          c.ownerKnown = true;
          c.parentSeen = c.collider->transform()->parent();
          if (owner != c.owner || (!owner && !c.rec)) {
            DetachFromOwner(c);
            c.owner = owner;
            if (owner) {
              auto& m = owner->members;
              m.insert(std::upper_bound(m.begin(), m.end(), &c,
                                        [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; }),
                       &c);
              owner->dirty = true;
              Queue(*owner);
            }
            c.needsRecord = true;
            // A mesh is concave only while static.
            if (c.desc.kind == ColliderShape::Kind::Mesh && !c.desc.convex && c.builtConcave == bool(owner))
              c.shapeDirty = true;
          }
        }
        if (c.shapeDirty) {
          c.shapeDirty = false;
          BuildShape(c);
          c.needsRecord = true;
        }
        if (c.needsRecord) {
          c.needsRecord = false;
          if (c.owner) {
            c.owner->dirty = true;
            Queue(*c.owner);
          } else {
            BuildStatic(c);
          }
        }
      }
      flushing.clear();
      flushing.swap(queuedRigids);
      SortUnique(flushing);
      for (uint64_t id : flushing) {
        auto found = rigids.find(id);
        if (found != rigids.end() && found->second->dirty) RebuildGroup(*found->second);
      }
    }
  }

  void PlaceFollowers(RigidSlot& g, const btTransform& pose) {
    for (ColliderSlot* m : g.members)
      if (m->own && m->own->kind == BodyRec::Kind::Follower) {
        m->own->object->setWorldTransform(pose * m->local);
        UpdateAabb(m->own->object.get());
      }
  }

  void Teleport(RigidSlot& g) {
    btRigidBody* body = BodyOf(g);
    if (!body) return;
    EndSleep(g);
    btTransform pose = Pose(g.rb->transform());
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    // The solver turns the body with the inertia of its pose; left alone it would keep that of
    // wherever the body was when last stepped or built.
    body->updateInertiaTensor();
    UpdateAabb(body);
    PlaceFollowers(g, pose);
  }

  /// The body as the game has left it: built with its current shapes, placed where its
  /// transform is. An impulse takes its inertia from there, the same whether or not a query
  /// took the changes up first.
  btRigidBody* Current(RigidSlot& g) {
    Prepare();
    return BodyOf(g);
  }

  /// Takes up what game code changed on transforms since the last look, and with `layers` the
  /// layers of every collider too.
  void SyncTransforms(bool layers) {
    if (layers && layersSyncedAt != GameObject::layerChanges()) {
      layersSyncedAt = GameObject::layerChanges();
      for (ColliderSlot* c : colliderList) {
        const int now = c->object->layer();
        if (now == c->layer) continue;
        c->layer = now;
        c->needsRecord = true;
        Queue(*c);
      }
    }
    syncing.clear();
    syncing.swap(changed);
    movedRigids.clear();
    movedColliders.clear();
    for (Transform* t : syncing) {
      auto it = watched.find(t);
      if (it == watched.end()) continue;  // no longer watched, perhaps gone
      const bool moved = t->hasChanged;
      t->hasChanged = false;
      t->Rewatch();
      if (!moved) continue;
      movedRigids.insert(movedRigids.end(), it->second.rigids.begin(), it->second.rigids.end());
      movedColliders.insert(movedColliders.end(), it->second.colliders.begin(), it->second.colliders.end());
    }
    if (movedRigids.empty() && movedColliders.empty()) return;
    auto byId = [](const auto* x, const auto* y) { return x->id < y->id; };
    std::sort(movedRigids.begin(), movedRigids.end(), byId);
    std::sort(movedColliders.begin(), movedColliders.end(), byId);
    for (RigidSlot* g : movedRigids) Teleport(*g);
    for (ColliderSlot* cp : movedColliders) {
      ColliderSlot& c = *cp;
      Transform* t = c.collider->transform();
      if (t->parent() != c.parentSeen) {
        c.ownerKnown = false;
        Queue(c);
      }
      if (glm::any(glm::greaterThan(glm::abs(t->lossyScale() - c.builtScale), Vector3(1e-5f)))) {
        c.shapeDirty = true;
        Queue(c);
        continue;
      }
      if (!c.rec || !c.rec->inWorld) continue;
      switch (c.rec->kind) {
        case BodyRec::Kind::Static:
          WakeTouching(c.rec->object.get());
          c.rec->object->setWorldTransform(ColliderPose(c));
          UpdateAabb(c.rec->object.get());
          break;
        case BodyRec::Kind::Follower:
          c.local = RelativePose(c.owner->rb->transform(), c);
          c.rec->object->setWorldTransform(ColliderPose(c));
          UpdateAabb(c.rec->object.get());
          break;
        case BodyRec::Kind::Body: {
          if (t == c.owner->rb->transform()) {
            // On the body's own object the offset only changes with the shape, which rebuilds.
            break;
          }
          // Worked out from local values, an unchanged offset comes out exactly the same.
          btTransform local = RelativePose(c.owner->rb->transform(), c);
          if (!(local == c.local)) {
            c.local = local;
            c.rec->compound->updateChildTransform(c.childIndex, local, true);
            UpdateAabb(c.rec->object.get());
          }
          break;
        }
      }
    }
  }

  /// `layers`: also take up layer changes, which only the simulation needs at once.
  void Prepare(bool layers = false) {
    Flush();
    SyncTransforms(layers);
    Flush();
    SeeLayers();
  }

  // What the last walks over every collider for layer changes saw of the counter.
  uint64_t layersSyncedAt = 0, queryLayersAt = 0;

  void SeeLayers() {
    if (queryLayersAt == GameObject::layerChanges()) return;
    queryLayersAt = GameObject::layerChanges();
    for (ColliderSlot* c : colliderList)
      if (c->rec) c->rec->queryLayers = 0;
    for (ColliderSlot* c : colliderList)
      if (c->rec) SeeLayer(*c, *c->rec);
  }

  void BeforeStep(float dt) {
    if (dynamics.getGravity() != ToBt(Physics::gravity())) dynamics.setGravity(ToBt(Physics::gravity()));
    const btVector3 g = ToBt(Physics::gravity());
    for (RigidSlot* gp : steppingBodies) {
      RigidSlot& gs = *gp;
      Rigidbody* rb = gs.rb;
      btRigidBody* body = BodyOf(gs);
      gs.moved = false;
      if (!body) continue;
      if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
        btTransform target = body->getWorldTransform();
        if (rb->hasMovePosition_) target.setOrigin(ToBt(rb->movePosition_));
        if (rb->hasMoveRotation_) target.setRotation(ToBt(rb->moveRotation_));
        body->setWorldTransform(target);
        // A kinematic body's velocity comes from the move; a dynamic one is placed.
        if (!rb->isKinematic_) body->setInterpolationWorldTransform(target);
        // The step refreshes the boxes of awake dynamic bodies itself.
        if (rb->isKinematic_ || !body->isActive()) UpdateAabb(body);
        PlaceFollowers(gs, target);
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        gs.moved = true;
      }

      if (!rb->isKinematic_) {
        const btVector3 gravity = rb->useGravity_ ? g : btVector3(0, 0, 0);
        if (rb->pendingForce_ != V3::zero || rb->pendingTorque_ != V3::zero || body->getGravity() != gravity)
          EndSleep(gs);
        body->setGravity(gravity);
        RigidSlot::Damping& d = gs.damping;
        if (d.drag != rb->drag_ || d.angularDrag != rb->angularDrag_ || d.dt != dt)
          d = {rb->drag_, rb->angularDrag_, dt, DragToDamping(rb->drag_, dt), DragToDamping(rb->angularDrag_, dt)};
        body->setDamping(d.linear, d.angular);
        if (rb->pendingForce_ != V3::zero) body->applyCentralForce(ToBt(rb->pendingForce_));
        if (rb->pendingTorque_ != V3::zero) body->applyTorque(ToBt(rb->pendingTorque_));
      }
      rb->pendingForce_ = rb->pendingTorque_ = V3::zero;
      gs.prePosition = body->getWorldTransform().getOrigin();
      gs.preRotation = body->getWorldTransform().getRotation();
      gs.preVelocity = ToGlm(body->getLinearVelocity());
      // Outside the simulation the step would not work out a kinematic body's velocity.
      if (rb->isKinematic_ && !gs.body->inWorld) body->saveKinematicState(dt);
    }
  }

  void AfterStep() {
    for (RigidSlot* gp : steppingBodies) {
      RigidSlot& gs = *gp;
      Rigidbody* rb = gs.rb;
      btRigidBody* body = BodyOf(gs);
      if (!body) continue;
      bool rotationFrozen = false;
      if (!rb->isKinematic_) {
        btTransform tr = body->getWorldTransform();
        RigidbodyConstraints c = rb->constraints_;
        rotationFrozen = (c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
        if (c != RigidbodyConstraints::None) {
          // Frozen axes hold their exact values, whatever the solver's rounding did.
          btVector3 p = tr.getOrigin();
          btVector3 v = body->getLinearVelocity();
          for (int axis = 0; axis < 3; ++axis)
            if (static_cast<int>(c) & (static_cast<int>(RigidbodyConstraints::FreezePositionX) << axis)) {
              p[axis] = gs.prePosition[axis];
              v[axis] = 0;
            }
          tr.setOrigin(p);
          body->setLinearVelocity(v);
          btVector3 w = body->getAngularVelocity();
          for (int axis = 0; axis < 3; ++axis)
            if (static_cast<int>(c) & (static_cast<int>(RigidbodyConstraints::FreezeRotationX) << axis)) w[axis] = 0;
          body->setAngularVelocity(w);
          if (rotationFrozen) tr.setRotation(gs.preRotation);
          body->setWorldTransform(tr);
          body->setInterpolationWorldTransform(tr);
        }
        btVector3 w = body->getAngularVelocity();
        if (w.length() > rb->maxAngularVelocity_) body->setAngularVelocity(w * (rb->maxAngularVelocity_ / w.length()));
        CountStill(gs, *body);
      }
      if (!rb->isKinematic_ || gs.moved) {
        const btTransform& tr = body->getWorldTransform();
        Transform* t = rb->transform();
        // A fully frozen rotation is left untouched rather than rounded through Bullet's matrix.
        if (rotationFrozen)
          t->setPosition(ToGlm(tr.getOrigin()));
        else
          t->SetPositionAndRotation(ToGlm(tr.getOrigin()), ToGlm(tr.getRotation()));
        t->hasChanged = false;
      }
    }
    std::erase_if(steppingBodies, [&](RigidSlot* g) {
      if (!AtRest(*g)) return false;
      g->stepping = false;
      return true;
    });
  }

  // ---- Contacts ----

  Rigidbody* OwnerOf(const Collider* c) const {
    ColliderSlot* s = c->slot_;
    if (!s) return nullptr;
    RigidSlot* g = s->ownerKnown ? s->owner : FindOwner(c);
    return g ? g->rb : nullptr;
  }

  Vector3 VelocityOf(const Collider* c) const {
    ColliderSlot* s = c->slot_;
    return s && s->owner && s->owner->body ? s->owner->preVelocity : V3::zero;
  }

  void CollectTouches() {
    touches.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
      const int np = pm->getNumContacts();
      if (np == 0) continue;
      BodyRec* r0 = RecOf(pm->getBody0());
      BodyRec* r1 = RecOf(pm->getBody1());
      if (!r0 || !r1) continue;
      const bool trigger = r0->trigger || r1->trigger;
      for (int j = 0; j < np; ++j) {
        const btManifoldPoint& pt = pm->getContactPoint(j);
        if (trigger && pt.getDistance() > kOverlapSlack) continue;
        ColliderSlot* s0 = r0->Part(pt.m_index0);
        ColliderSlot* s1 = r1->Part(pt.m_index1);
        if (!s0 || !s1 || s0 == s1 || !Physics::LayersCollide(s0->layer, s1->layer)) continue;
        Vector3 point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        Vector3 normal = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
        if (s0->id > s1->id) {
          std::swap(s0, s1);
          normal = -normal;
        }
        touches.push_back(
            {s0->id, s1->id, s0->collider, s1->collider, trigger, point, normal, pt.getDistance(), touches.size()});
      }
    }
    // Within a run the order holds already, so the runs are put in order and the touches stay
    // where they are.
    runs.clear();
    for (size_t i = 0; i < touches.size(); ++i) {
      const Touch& t = touches[i];
      if (!runs.empty() && runs.back().aId == t.aId && runs.back().bId == t.bId &&
          runs.back().start + runs.back().count == i)
        ++runs.back().count;
      else
        runs.push_back({t.aId, t.bId, t.order, i, 1});
    }
    auto less = [](const Run& x, const Run& y) {
      if (x.aId != y.aId) return x.aId < y.aId;
      if (x.bId != y.bId) return x.bId < y.bId;
      return x.order < y.order;
    };
    if (!std::is_sorted(runs.begin(), runs.end(), less)) std::sort(runs.begin(), runs.end(), less);
  }

  void UpdatePairs() {
    CollectTouches();
    nextPairs.clear();
    exits.clear();
    size_t old = 0;
    auto before = [](uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; };
    for (size_t i = 0; i < runs.size();) {
      size_t j = i;
      const Touch& first = touches[runs[i].start];
      Pair p;
      p.a = first.a;
      p.b = first.b;
      p.aId = first.aId;
      p.bId = first.bId;
      p.trigger = first.trigger;
      while (j < runs.size() && runs[j].aId == p.aId && runs[j].bId == p.bId) ++j;
      p.firstRun = static_cast<uint32_t>(i);
      p.runCount = p.trigger ? 0 : static_cast<uint32_t>(j - i);
      i = j;
      // Pairs that ended come out in order as the walk passes them.
      while (old < pairs.size() && before(pairs[old].aId, pairs[old].bId, p.aId, p.bId)) {
        if (!pairs[old].dead) exits.push_back(pairs[old]);
        ++old;
      }
      if (old < pairs.size() && pairs[old].aId == p.aId && pairs[old].bId == p.bId) {
        if (!pairs[old].dead) {
          p.enteredA = pairs[old].enteredA;
          p.enteredB = pairs[old].enteredB;
          // A collider that turned trigger (or back) ends the old pair and starts a new one.
          if (pairs[old].trigger != p.trigger) {
            exits.push_back(pairs[old]);
            p.enteredA = p.enteredB = false;
          }
        }
        ++old;
      }
      nextPairs.push_back(p);
    }
    for (; old < pairs.size(); ++old)
      if (!pairs[old].dead) exits.push_back(pairs[old]);
    pairs.swap(nextPairs);
  }

  void PushReceivers(Collider* c) {
    GameObject* go = c->gameObject();
    for (const auto& comp : go->components()) receivers.push_back(comp.get());
    if (Rigidbody* rb = OwnerOf(c); rb && rb->gameObject() != go)
      for (const auto& comp : rb->gameObject()->components()) receivers.push_back(comp.get());
  }

  void DeliverTrigger(Phase phase, Collider* self, Collider* other) {
    const size_t start = receivers.size();
    PushReceivers(self);
    const size_t end = receivers.size();
    for (size_t i = start; i < end; ++i) {
      Component* r = receivers[i];
      switch (phase) {
        case Phase::Enter: r->OnTriggerEnter(other); break;
        case Phase::Stay: r->OnTriggerStay(other); break;
        case Phase::Exit: r->OnTriggerExit(other); break;
      }
    }
    receivers.resize(start);
  }

  void DeliverCollision(Phase phase, const Pair& p, bool toA) {
    Collider* self = toA ? p.a : p.b;
    Collider* other = toA ? p.b : p.a;
    collision.collider = other;
    collision.rigidbody = OwnerOf(other);
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    collision.contacts.clear();
    if (phase != Phase::Exit)
      for (uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r)
        for (size_t i = runs[r].start; i < runs[r].start + runs[r].count; ++i) {
          const Touch& t = touches[i];
          collision.contacts.push_back({t.point, toA ? t.normal : -t.normal, t.separation, self, other});
        }
    const size_t start = receivers.size();
    PushReceivers(self);
    const size_t end = receivers.size();
    for (size_t i = start; i < end; ++i) {
      Component* r = receivers[i];
      switch (phase) {
        case Phase::Enter: r->OnCollisionEnter(collision); break;
        case Phase::Stay: r->OnCollisionStay(collision); break;
        case Phase::Exit: r->OnCollisionExit(collision); break;
      }
    }
    receivers.resize(start);
  }

  /// Whether a component on that side's object (or its body's) listens to stays: resting
  /// contacts are many, and a stay nobody hears need not be put together.
  bool HearsStay(const Pair& p, bool toA) const {
    const uint8_t bit = p.trigger ? kCallTriggerStay : kCallCollisionStay;
    Collider* self = toA ? p.a : p.b;
    GameObject* go = self->gameObject();
    for (const auto& comp : go->components())
      if (comp->callbackBits() & bit) return true;
    if (Rigidbody* rb = OwnerOf(self); rb && rb->gameObject() != go)
      for (const auto& comp : rb->gameObject()->components())
        if (comp->callbackBits() & bit) return true;
    return false;
  }

  void DeliverSide(Phase phase, const Pair& p, bool toA) {
    if (p.trigger)
      DeliverTrigger(phase, toA ? p.a : p.b, toA ? p.b : p.a);
    else
      DeliverCollision(phase, p, toA);
  }

  void DeliverEvents() {
    // Callbacks may switch colliders off; that marks pairs dead and never resizes these lists.
    for (size_t i = 0; i < exits.size(); ++i) {
      if (exits[i].dead) continue;
      exits[i].dead = true;  // ended now; a collider switched off meanwhile must not end it again
      const Pair ending = exits[i];
      if (ending.enteredA) DeliverSide(Phase::Exit, ending, true);
      if (ending.enteredB) DeliverSide(Phase::Exit, ending, false);
    }
    exits.clear();
    for (size_t i = 0; i < pairs.size(); ++i) {
      Pair& p = pairs[i];
      if (p.dead) continue;
      if (!p.enteredA && !p.enteredB) {
        // The second side hears nothing if the first one ended the pair.
        p.enteredA = true;
        DeliverSide(Phase::Enter, p, true);
        if (p.dead) continue;
        p.enteredB = true;
        DeliverSide(Phase::Enter, p, false);
      } else {
        if (p.enteredA && HearsStay(p, true)) DeliverSide(Phase::Stay, p, true);
        if (!p.dead && p.enteredB && HearsStay(p, false)) DeliverSide(Phase::Stay, p, false);
      }
    }
  }

  /// A collider leaving the simulation ends its pairs; those with triggers are told.
  void EndPairs(Collider* c, bool notify) {
    auto end = [&](std::vector<Pair>& list) {
      for (size_t i = 0; i < list.size(); ++i) {
        Pair& p = list[i];
        if (p.dead || (p.a != c && p.b != c)) continue;
        p.dead = true;
        if (!p.trigger || !notify) continue;
        const bool cIsA = p.a == c;
        Collider* other = cIsA ? p.b : p.a;
        if (cIsA ? p.enteredB : p.enteredA) DeliverTrigger(Phase::Exit, other, c);
        if ((cIsA ? p.enteredA : p.enteredB) && c->gameObject()->activeInHierarchy())
          DeliverTrigger(Phase::Exit, c, other);
      }
    };
    end(pairs);
    end(exits);
  }

  // ---- Queries ----

  static bool Direction(const Vector3& direction, float maxDistance, Vector3& dir, float& dist) {
    dir = V3::Normalize(direction);
    dist = std::min(maxDistance, kMaxQueryDistance);
    return dir != V3::zero && dist > 0.0f;
  }

  static void Fill(RaycastHit* hit, ColliderSlot* s, const btVector3& point, const btVector3& normal, float distance) {
    if (!hit) return;
    hit->point = ToGlm(point);
    hit->normal = V3::Normalize(ToGlm(normal));
    hit->distance = distance;
    hit->collider = s->collider;
    hit->transform = s->collider->transform();
    hit->rigidbody = s->owner ? s->owner->rb : nullptr;
  }

  bool Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& orientation, const Vector3& direction,
             float maxDistance, QueryFilter f, RaycastHit* hit) {
    Vector3 dir;
    float dist;
    if (!Direction(direction, maxDistance, dir, dist)) return false;
    Prepare();
    btTransform from(ToBt(orientation), ToBt(origin));
    btTransform to(ToBt(orientation), ToBt(origin + dir * dist));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), f);
    dynamics.convexSweepTest(&shape, from, to, cb, 0.0f);
    if (!cb.hasHit() || !cb.slot) return false;
    Fill(hit, cb.slot, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    return true;
  }

  void Overlap(btCollisionShape& shape, const Vector3& center, const Quaternion& orientation, QueryFilter f,
               std::vector<Collider*>& out) {
    Prepare();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(ToBt(orientation), ToBt(center)));
    OverlapCollector cb(&probe, f, overlapFound);
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE && orientation == Quat::identity) {
      // Inside the corners the margin rounds, with as much again to spare.
      const btVector3 half =
          static_cast<btBoxShape&>(shape).getHalfExtentsWithMargin() - btVector3(1, 1, 1) * (2.0f * shape.getMargin());
      if (half.x() > 0 && half.y() > 0 && half.z() > 0) {
        cb.upright = true;
        cb.innerMin = ToBt(center) - half;
        cb.innerMax = ToBt(center) + half;
      }
    }
    dynamics.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    out.clear();
    for (ColliderSlot* s : cb.found) out.push_back(s->collider);
  }

  std::vector<ColliderSlot*> overlapFound;  // kept, so that queries in play do not allocate

  void BroadphaseBoxes(const Vector3& min, const Vector3& max, QueryFilter f, std::vector<Bounds>& out) {
    Prepare();
    struct Collect : btBroadphaseAabbCallback {
      QueryFilter filter;
      std::vector<Bounds>* out;
      bool process(const btBroadphaseProxy* proxy) override {
        if (!filter.Accepts(RecOf(proxy->m_clientObject))) return true;
        Bounds b;
        b.center = ToGlm((proxy->m_aabbMin + proxy->m_aabbMax) * 0.5f);
        b.extents = ToGlm((proxy->m_aabbMax - proxy->m_aabbMin) * 0.5f);
        out->push_back(b);
        return true;
      }
    } collect;
    collect.filter = f;
    collect.out = &out;
    broadphase.aabbTest(ToBt(min), ToBt(max), collect);
  }
};

// ---- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) { LinkPhysicsAllocator(); }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  m.Prepare(true);
  m.BeforeStep(dt);
  m.dynamics.stepSimulation(dt, 0, dt);
  m.AfterStep();
  m.SyncTransforms(false);
  m.UpdatePairs();
  m.DeliverEvents();
}

int PhysicsWorld::objectCount() const {
  impl_->Prepare();
  return impl_->objects;
}

int PhysicsWorld::contactPairCount() const {
  int n = 0;
  for (const auto& p : impl_->pairs) n += p.dead ? 0 : 1;
  return n;
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = c;
  slot->id = c->GetInstanceID();
  slot->layer = c->gameObject()->layer();
  c->slot_ = slot.get();
  ColliderSlot& added = *slot;
  added.object = c->gameObject();
  added.listIndex = impl_->colliderList.size();
  impl_->colliderList.push_back(&added);
  impl_->colliders.emplace(slot->id, std::move(slot));
  impl_->Queue(added);
  impl_->Watch(c->transform(), &added, nullptr);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool notify) {
  ColliderSlot* s = c->slot_;
  if (!s) return;
  impl_->EndPairs(c, notify);
  impl_->DetachFromOwner(*s);
  impl_->Unwatch(c->transform(), s, nullptr);
  c->slot_ = nullptr;
  auto& list = impl_->colliderList;
  list[s->listIndex] = list.back();
  list[s->listIndex]->listIndex = s->listIndex;
  list.pop_back();
  impl_->colliders.erase(s->id);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (!c->slot_) return;
  c->slot_->shapeDirty = true;
  impl_->Queue(*c->slot_);
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  if (rb->slot_) return;
  auto slot = std::make_unique<RigidSlot>();
  slot->rb = rb;
  slot->id = rb->GetInstanceID();
  rb->slot_ = slot.get();
  RigidSlot& added = *slot;
  impl_->rigids.emplace(slot->id, std::move(slot));
  impl_->Queue(added);
  impl_->Watch(rb->transform(), nullptr, &added);
  // Colliders below may now belong to this body.
  std::vector<Collider*>& below = impl_->collidersBelow;
  below.clear();
  rb->gameObject()->GetComponentsInChildren<Collider>(below, true);
  for (Collider* c : below)
    if (c->slot_) {
      c->slot_->ownerKnown = false;
      impl_->Queue(*c->slot_);
    }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  RigidSlot* g = rb->slot_;
  if (!g) return;
  Impl& m = *impl_;
  if (btRigidBody* body = m.BodyOf(*g)) {
    rb->velocity_ = ToGlm(body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(body->getAngularVelocity());
    m.RemoveRec(*g->body);
  }
  for (ColliderSlot* s : g->members) {
    if (s->own) m.RemoveRec(*s->own);
    s->own.reset();
    s->rec = nullptr;
    s->owner = nullptr;
    s->ownerKnown = false;
    s->childIndex = -1;
    m.Queue(*s);
  }
  m.Unwatch(rb->transform(), nullptr, g);
  m.StopStepping(*g);
  rb->slot_ = nullptr;
  m.rigids.erase(g->id);
  m.dirty = true;
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb, bool rebuild) {
  RigidSlot* g = rb->slot_;
  if (!g) return;
  if (rebuild) {
    g->dirty = true;
    impl_->Queue(*g);
  } else {
    impl_->ApplyMass(*g);
  }
}

void PhysicsWorld::LayerMatrixChanged() {
  for (auto& [id, c] : impl_->colliders) {
    c->needsRecord = true;
    impl_->Queue(*c);
  }
  impl_->dirty = true;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* rb) const {
  btRigidBody* b = rb->slot_ ? impl_->BodyOf(*rb->slot_) : nullptr;
  return b ? ToGlm(b->getLinearVelocity()) : rb->velocity_;
}

bool PhysicsWorld::BodySleeping(const Rigidbody* rb) const {
  btRigidBody* b = rb->slot_ ? impl_->BodyOf(*rb->slot_) : nullptr;
  return b && !rb->isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody* rb) const {
  btRigidBody* b = rb->slot_ ? impl_->BodyOf(*rb->slot_) : nullptr;
  return b ? ToGlm(b->getAngularVelocity()) : rb->angularVelocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, const Vector3& v) {
  if (btRigidBody* b = rb->slot_ ? impl_->BodyOf(*rb->slot_) : nullptr) {
    b->setLinearVelocity(ToBt(v));
    impl_->EndSleep(*rb->slot_);
    impl_->Wake(*rb->slot_);
  }
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody* rb, const Vector3& w) {
  if (btRigidBody* b = rb->slot_ ? impl_->BodyOf(*rb->slot_) : nullptr) {
    b->setAngularVelocity(ToBt(w));
    impl_->EndSleep(*rb->slot_);
    impl_->Wake(*rb->slot_);
  }
}

void PhysicsWorld::BodyMoved(Rigidbody* rb) {
  if (rb->slot_) impl_->Wake(*rb->slot_);
}

void PhysicsWorld::ApplyImpulse(Rigidbody* rb, const Vector3& impulse, bool massScaled) {
  btRigidBody* b = rb->slot_ ? impl_->Current(*rb->slot_) : nullptr;
  if (!b) {
    rb->setVelocity(rb->velocity_ + (massScaled ? impulse / rb->mass_ : impulse));
    return;
  }
  b->applyCentralImpulse(ToBt(massScaled ? impulse : impulse * rb->mass_));
  impl_->EndSleep(*rb->slot_);
}

void PhysicsWorld::ApplyTorqueImpulse(Rigidbody* rb, const Vector3& torque, bool inertiaScaled) {
  btRigidBody* b = rb->slot_ ? impl_->Current(*rb->slot_) : nullptr;
  if (!b) {
    rb->setAngularVelocity(rb->angularVelocity_ + torque);
    return;
  }
  impl_->EndSleep(*rb->slot_);
  if (inertiaScaled)
    b->applyTorqueImpulse(ToBt(torque));
  else
    b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
  // Capped at once: a spin beyond the cap for even one step drives the body into what it rests on.
  const btVector3 w = b->getAngularVelocity();
  if (w.length() > rb->maxAngularVelocity_) b->setAngularVelocity(w * (rb->maxAngularVelocity_ / w.length()));
}

void PhysicsWorld::TeleportBody(Rigidbody* rb) {
  if (!rb->slot_) return;
  impl_->Teleport(*rb->slot_);
  impl_->Wake(*rb->slot_);
}

Bounds PhysicsWorld::ColliderBounds(const Collider* c) const {
  impl_->Prepare();
  Bounds b;
  ColliderSlot* s = c->slot_;
  if (!s || !s->rec || !s->rec->inWorld || !s->shape) {
    if (c->transform()) b.center = c->transform()->position();
    return b;
  }
  btTransform pose = s->rec->kind == BodyRec::Kind::Body ? s->rec->object->getWorldTransform() * s->local
                                                         : s->rec->object->getWorldTransform();
  btVector3 lo, hi;
  s->shape->getAabb(pose, lo, hi);
  b.center = ToGlm((lo + hi) * 0.5f);
  b.extents = ToGlm((hi - lo) * 0.5f);
  return b;
}

bool PhysicsWorld::IsInWorld(const Collider* c) const {
  impl_->Prepare();
  return c->slot_ && c->slot_->rec && c->slot_->rec->inWorld;
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider* c) const { return impl_->OwnerOf(c); }

// ---- Queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, RaycastHit* hit) {
  Vector3 dir;
  float dist;
  if (!Impl::Direction(direction, maxDistance, dir, dist)) return false;
  Impl& m = *impl_;
  m.Prepare();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  ClosestRay cb(from, to, {layerMask, hitTriggers});
  m.dynamics.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.slot) return false;
  Impl::Fill(hit, cb.slot, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  Vector3 dir;
  float dist;
  if (!Impl::Direction(direction, maxDistance, dir, dist)) return out;
  Impl& m = *impl_;
  m.Prepare();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  AllRays cb(from, to, {layerMask, hitTriggers});
  m.dynamics.rayTest(from, to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot->id < b.slot->id;
  });
  std::vector<const ColliderSlot*> seen;
  for (const RayHitRecord& h : cb.hits) {
    if (std::find(seen.begin(), seen.end(), h.slot) != seen.end()) continue;  // nearest hit per collider
    seen.push_back(h.slot);
    RaycastHit hit;
    Impl::Fill(&hit, h.slot, h.point, h.normal, h.fraction * dist);
    out.push_back(hit);
  }
  return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              uint32_t layerMask, bool hitTriggers, RaycastHit* hit) {
  btSphereShape sphere(std::max(radius, kMinExtent));
  return impl_->Sweep(sphere, origin, Quat::identity, direction, maxDistance, {layerMask, hitTriggers}, hit);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                           const Vector3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                           RaycastHit* hit) {
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(kMinExtent))));
  box.setMargin(kProbeMargin);
  return impl_->Sweep(box, center, orientation, direction, maxDistance, {layerMask, hitTriggers}, hit);
}

void PhysicsWorld::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
  btSphereShape sphere(std::max(radius, kMinExtent));
  impl_->Overlap(sphere, position, Quat::identity, {layerMask, hitTriggers}, out);
}

void PhysicsWorld::BroadphaseBoxes(const Bounds& region, uint32_t layerMask, bool hitTriggers,
                                   std::vector<Bounds>& out) {
  out.clear();
  impl_->BroadphaseBoxes(region.min(), region.max(), {layerMask, hitTriggers}, out);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              uint32_t layerMask, bool hitTriggers, std::vector<Collider*>& out) {
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(kMinExtent))));
  box.setMargin(kProbeMargin);
  impl_->Overlap(box, center, orientation, {layerMask, hitTriggers}, out);
}

}  // namespace engine
