/*
 * Builds tweens from a getter, a setter and an end value, and registers them with a world's
 * TweenSystem. The transform makers and the To overloads all pass through Make, which creates the
 * Tweener, sets its target and calls Register. Transform tweens go to the transform's own world
 * when it has one, while To and NewSequence use the current world. Kill and Count look only at the
 * current world's system.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace Tweens {
namespace {

// A null transform, or one with no object or world yet, falls back to the current world, which may
// itself be null.
World* WorldOf(const Transform* t) {
  if (t && t->gameObject() && t->gameObject()->world()) return t->gameObject()->world();
  return World::Current();
}

template <class T, class G, class S>
TweenRef Make(G get, S set, const T& end, float duration, const Object* target, World* world,
              std::function<void(T&, T&, bool)> prepare = {}) {
  // The lambda adapts a setter that takes its value by copy, as those given to To do, to the const
  // reference the Tweener passes.
  auto tween = std::make_shared<Tweener<T>>(
      std::function<T()>(std::move(get)), [set = std::move(set)](const T& v) { set(v); }, end, duration);
  tween->prepare = std::move(prepare);
  if (target) tween->SetTarget(target);
  // The target is set before this, so the system never holds the tween without it. The caller gets
  // its reference even when there was no world to register with.
  Register(tween, world);
  return TweenRef(tween);
}

/// Fast rotations: each angle turns the short way to its end.
void Shortest(Vector3& start, Vector3& end, bool relative) {
  // A relative end is left as given, so a relative turn of 360 degrees is not folded down to none.
  if (relative) return;
  // From 350 to 10 the delta is 20, so the end becomes 370 and the angle runs forward through 360
  // instead of back through 180.
  for (int i = 0; i < 3; ++i) end[i] = start[i] + Mathf::DeltaAngle(start[i], end[i]);
}

}  // namespace

// With no world given and none current, the tween is left unregistered and no system advances it.
void Register(const std::shared_ptr<Tween>& tween, World* world) {
  if (!world) world = World::Current();
  if (world && tween) world->system<TweenSystem>().Add(tween);
}

TweenRef Move(Transform* t, const Vector3& end, float duration) {
  // Both lambdas hold the transform as a bare pointer; passing it as the target too is what ties
  // the tween's life to it. The other transform makers follow the same pattern.
  return Make<Vector3>([t] { return t->position(); }, [t](const Vector3& v) { t->setPosition(v); }, end, duration, t,
                       WorldOf(t));
}
TweenRef LocalMove(Transform* t, const Vector3& end, float duration) {
  return Make<Vector3>([t] { return t->localPosition(); }, [t](const Vector3& v) { t->setLocalPosition(v); }, end,
                       duration, t, WorldOf(t));
}
TweenRef Scale(Transform* t, const Vector3& end, float duration) {
  return Make<Vector3>([t] { return t->localScale(); }, [t](const Vector3& v) { t->setLocalScale(v); }, end,
                       duration, t, WorldOf(t));
}
TweenRef Scale(Transform* t, float uniformEnd, float duration) { return Scale(t, Vector3(uniformEnd), duration); }

TweenRef Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  // The null pointer becomes an empty prepare function, so in the other mode the angles run to the
  // end exactly as given.
  return Make<Vector3>([t] { return t->eulerAngles(); }, [t](const Vector3& v) { t->setEulerAngles(v); }, endEuler,
                       duration, t, WorldOf(t), mode == RotateMode::Fast ? Shortest : nullptr);
}
TweenRef LocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return Make<Vector3>([t] { return t->localEulerAngles(); }, [t](const Vector3& v) { t->setLocalEulerAngles(v); },
                       endEuler, duration, t, WorldOf(t), mode == RotateMode::Fast ? Shortest : nullptr);
}
TweenRef RotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  return Make<Quaternion>([t] { return t->rotation(); }, [t](const Quaternion& q) { t->setRotation(q); }, end,
                          duration, t, WorldOf(t));
}
TweenRef LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  return Make<Quaternion>([t] { return t->localRotation(); }, [t](const Quaternion& q) { t->setLocalRotation(q); },
                          end, duration, t, WorldOf(t));
}

TweenRef To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
            const Object* target) {
  // The null world makes Register choose the current one, even when the target lives in another
  // world.
  return Make<float>(std::move(get), std::move(set), end, duration, target, nullptr);
}
TweenRef To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& end, float duration,
            const Object* target) {
  return Make<Vector2>(std::move(get), std::move(set), end, duration, target, nullptr);
}
TweenRef To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end, float duration,
            const Object* target) {
  return Make<Vector3>(std::move(get), std::move(set), end, duration, target, nullptr);
}
TweenRef To(std::function<Vector4()> get, std::function<void(Vector4)> set, const Vector4& end, float duration,
            const Object* target) {
  return Make<Vector4>(std::move(get), std::move(set), end, duration, target, nullptr);
}
TweenRef To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration,
            const Object* target) {
  return Make<Color>(std::move(get), std::move(set), end, duration, target, nullptr);
}

// The sequence is registered while still empty. Tweens from the makers above are registered as
// well, and LateUpdate stops advancing them once they have a parent.
SequenceRef NewSequence() {
  auto s = std::make_shared<Sequence>();
  Register(s);
  return SequenceRef(s);
}

// Returns 0 when there is no current world or it has no tween system.
int Kill(const void* targetOrId, bool complete) {
  World* w = World::Current();
  TweenSystem* s = w ? w->findSystem<TweenSystem>() : nullptr;
  return s ? s->Kill(targetOrId, complete) : 0;
}

int Count(const void* targetOrId) {
  World* w = World::Current();
  TweenSystem* s = w ? w->findSystem<TweenSystem>() : nullptr;
  return s ? s->Count(targetOrId) : 0;
}

}  // namespace Tweens
}  // namespace engine
