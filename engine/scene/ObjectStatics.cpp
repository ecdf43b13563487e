// The static entry points of Object: destroy, survive loads, instantiate.

#include <unordered_map>

#include "engine/scene/CopyTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Null for a null object, a detached object or a component without an owner; the destroy calls
// below then do nothing.
World* WorldOf(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) return go->world();
  if (auto* c = dynamic_cast<Component*>(object)) return c->gameObject() ? c->gameObject()->world() : nullptr;
  return nullptr;
}

/// Points references that lead into the original tree at the matching part of the copy.
class RefRemapper final : public FieldVisitor {
 public:
  explicit RefRemapper(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Vector2&) override {}
  void Field(const char*, Vector3&) override {}
  void Field(const char*, Vector4&) override {}
  void Field(const char*, Quaternion&) override {}
  void Field(const char*, Color&) override {}
  void Field(const char*, AnimationCurve&) override {}
  void EnumField(const char*, long long&, const EnumNameView*, size_t) override {}
  // Returning the current size keeps FieldVisitor::Field from resizing the list, so each element
  // is visited in place.
  size_t BeginList(const char*, size_t size) override { return size; }
  void EndList() override {}
  void RefField(const char*, RefBase& ref, RefMatcher) override {
    // References to objects outside the copied tree are not in the map and stay as they are; so do
    // empty ones, since null is never a key.
    if (auto it = map_.find(ref.object()); it != map_.end()) ref.reset(it->second);
  }

 private:
  const std::unordered_map<const Object*, Object*>& map_;
};

}  // namespace

namespace {
// Copies one object and then its children, recording each original with its copy in the map.
// Nothing is remapped yet, because a reference may lead to a part of the tree that has not been
// copied.
std::unique_ptr<GameObject> CloneTree(const GameObject* src, std::unordered_map<const Object*, Object*>& map) {
  auto dst = GameObject::CreateDetached(src->name());
  dst->setTag(src->tag());
  dst->setLayer(src->layer());
  // The copy is detached, so this sets the flag without involving a world.
  dst->SetActive(src->activeSelf());
  Transform* st = src->transform();
  Transform* dt = dst->transform();
  dt->setLocalPosition(st->localPosition());
  dt->setLocalRotation(st->localRotation());
  dt->setLocalScale(st->localScale());
  map[src] = dst.get();
  map[st] = dt;
  const auto& comps = src->components();
  // Starts at 1 because index 0 is the Transform that CreateDetached made; its local values were
  // copied above.
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* copy = dst->Attach(comps[i]->Clone());
    map[comps[i].get()] = copy;
  }
  // Each child's subtree is complete before it is linked, and children keep their order.
  for (const auto& child : src->children()) dst->AddChild(CloneTree(child.get(), map));
  return dst;
}
}  // namespace

// Works in two passes: CloneTree fills the map for the whole tree, then every copied component's
// fields are visited to redirect references. For example, a field pointing at a child of the
// original ends up at that child's copy. The original must not be null.
std::unique_ptr<GameObject> CopyTree(const GameObject* original) {
  std::unordered_map<const Object*, Object*> map;
  auto copy = CloneTree(original, map);
  RefRemapper remap(map);
  std::vector<Component*> all;
  // Passing true includes components on inactive objects, whose references need redirecting as
  // well.
  copy->GetComponentsInChildren<Component>(all, true);
  for (auto* c : all) c->Reflect(remap);
  return copy;
}

void Object::Destroy(Object* object, float delay) {
  if (World* w = WorldOf(object)) w->QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  if (World* w = WorldOf(object)) w->DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  // A component stands for its game object; anything without a world is ignored.
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  if (go && go->world()) go->world()->MarkSurviveLoads(go);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  return Instantiate(original, parent, false);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  auto copy = CopyTree(original);
  copy->setName(original->name() + "(Clone)");
  // The parent's world takes precedence over the current one, so parent and child end up in the
  // same world.
  World& w = parent && parent->gameObject()->world() ? *parent->gameObject()->world() : World::current();
  if (!parent) return w.AddRoot(std::move(copy));
  // Read before the copy is handed over. With worldPositionStays, the template's local position
  // and rotation are applied again after parenting through SetPositionAndRotation; scale is not
  // touched here.
  Vector3 pos = copy->transform()->localPosition();
  Quaternion rot = copy->transform()->localRotation();
  GameObject* live = w.AddChild(std::move(copy), parent->gameObject());
  if (worldPositionStays) live->transform()->SetPositionAndRotation(pos, rot);
  return live;
}

}  // namespace engine
