/*
 * Gives each object a unique number and a shared anchor; destruction nulls the anchor's pointer,
 * so every RefBase holding it reads null.
 */
#include "engine/scene/Object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})), instanceId_(g_nextInstanceId++) {}

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) { return *this; }

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
  if (anchor_) anchor_->object = nullptr;
}

}  // namespace engine
