/*
 * Answers a component's questions through its owning GameObject, so one that is not attached gets
 * null, false or an empty string. Handlers are looked up by name in the class's HandlerTable, and
 * SimpleTypeName shortens mangled type names, here for the argument warning.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Only the callback bits carry over; owner, lifecycle flags and update slot restart at their
// defaults, so a copy begins unattached.
Component::Component(const Component& other) : Object(other), callbackBits_(other.callbackBits_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

bool Component::CallHandler(std::string_view handlerName, const std::any* arg) {
  const HandlerEntry* entry = HandlerList().Find(handlerName);
  if (!entry) return false;
  // fn holds a member pointer as raw bytes, and only the invoke stored with it knows the type to
  // read them back as.
  entry->invoke(this, entry->fn, arg);
  return true;
}

bool Component::isActiveAndEnabled() const { return gameObject_ && gameObject_->activeInHierarchy() && enabledSelf(); }

std::string SimpleTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  // __cxa_demangle returns malloc'd memory, hence free; after a failure the pointer is null and
  // this does nothing.
  std::free(demangled);
  // Drop template arguments, then namespaces: "Korvane::SceneSingleton<X>" -> "SceneSingleton".
  if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
  if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

namespace detail {
void LogHandlerArgumentMismatch(std::string_view expected) {
  Log::Warning("handler argument is not a " + SimpleTypeName(std::string(expected).c_str()) + "; default used");
}
}  // namespace detail

}  // namespace engine
