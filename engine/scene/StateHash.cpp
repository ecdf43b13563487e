/*
 * Walks the object trees depth first and folds every object's fields into one running 64-bit hash.
 * The order of roots, children and components therefore counts, and so does any change in the
 * order in which fields are fed in.
 */
#include "engine/scene/StateHash.h"

#include <cstdio>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  // The closing zero byte keeps neighbouring texts apart: "ab", "c" and "a", "bc" would otherwise
  // hash alike.
  void Text(const std::string& s) {
    Bytes(s.data(), s.size());
    Bytes("\0", 1);
  }
  void Float(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 hash alike
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  template <class V>
  void Floats(const V& v, int n) {
    for (int i = 0; i < n; ++i) Float(v[i]);
  }
};

void HashObject(Fnv& f, const GameObject* o) {
  f.Text(o->name());
  f.Text(o->tag());
  int layer = o->layer();
  f.Bytes(&layer, sizeof layer);
  unsigned char active = o->activeSelf() ? 1 : 0;
  f.Bytes(&active, 1);
  const Transform* t = o->transform();
  f.Floats(t->localPosition(), 3);
  const Quaternion& q = t->localRotation();
  f.Float(q.x);
  f.Float(q.y);
  f.Float(q.z);
  f.Float(q.w);
  f.Floats(t->localScale(), 3);
  for (const auto& c : o->components()) f.Text(c->TypeName());
  // The count records the shape of the tree: without it, A with child B would feed the same bytes
  // as two roots A and B.
  uint32_t children = static_cast<uint32_t>(o->children().size());
  f.Bytes(&children, sizeof children);
  for (const auto& c : o->children()) HashObject(f, c.get());
}

}  // namespace

uint64_t StateHash(const World& world) {
  Fnv f;
  for (const auto& r : world.roots()) HashObject(f, r.get());
  return f.h;
}

std::string StateHashText(const World& world) {
  // Sixteen hex digits, padded with zeros, and the terminator.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(StateHash(world)));
  return buf;
}

}  // namespace engine
