/*
 * Uses the class's own type as a template argument to generate, at compile time, what would
 * otherwise be written by hand in each component. Self is still incomplete where it names Script
 * as its base, so the checks on it sit inside function bodies, which are instantiated later.
 */
#pragma once
// The base every concrete component class derives from:
//   class Spinner : public engine::Script<Spinner> { ... };
//   class FastSpinner : public engine::Script<FastSpinner, Spinner> { ... };
// It supplies the type name, copying for templates, the chained handler table and which
// per-frame callbacks the class overrides.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

template <class Self, class Base = Behaviour>
class Script : public Base {
 public:
  Script() { this->setCallbackBits(Bits()); }
  Script(const Script& other) : Base(other) { this->setCallbackBits(Bits()); }

  static const std::string& StaticTypeName() {
    static const std::string name = SimpleTypeName(typeid(Self).name());
    return name;
  }
  const std::string& TypeName() const override { return StaticTypeName(); }

  // Copies as Self, so a further subclass must go through Script too; otherwise its clone would be
  // cut down to Self.
  std::unique_ptr<Component> Clone() const override {
    static_assert(std::is_copy_constructible_v<Self>, "components are copied when templates are instantiated");
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }

  // Built once, on first use. The base's table goes in first and Self adds to it, which is how
  // handlers chain down from base to derived class.
  static const HandlerTable& StaticHandlers() {
    static const HandlerTable table = [] {
      HandlerTable inherited;
      if constexpr (requires { Base::StaticHandlers(); }) inherited = Base::StaticHandlers();
      Handlers<Self> h(std::move(inherited));
      if constexpr (requires(Handlers<Self> & x) { Self::DeclareHandlers(x); }) Self::DeclareHandlers(h);
      return h.table();
    }();
    return table;
  }
  const HandlerTable& HandlerList() const override { return StaticHandlers(); }

 private:
  // The type of &Self::Update names the class that declares it, so anything but Component means an
  // override. FastSpinner without its own Update still gets the bit from Spinner's. These
  // callbacks must not be overloaded or hidden from Script, or the expressions won't compile.
  static constexpr uint8_t Bits() {
    uint8_t bits = 0;
    if (!std::is_same_v<decltype(&Self::Update), void (Component::*)()>) bits |= kCallUpdate;
    if (!std::is_same_v<decltype(&Self::FixedUpdate), void (Component::*)()>) bits |= kCallFixedUpdate;
    if (!std::is_same_v<decltype(&Self::LateUpdate), void (Component::*)()>) bits |= kCallLateUpdate;
    if (!std::is_same_v<decltype(&Self::Start), void (Component::*)()>) bits |= kCallStart;
    if (!std::is_same_v<decltype(&Self::OnTriggerStay), void (Component::*)(Collider*)>) bits |= kCallTriggerStay;
    if (!std::is_same_v<decltype(&Self::OnCollisionStay), void (Component::*)(const Collision&)>)
      bits |= kCallCollisionStay;
    return bits;
  }
};

}  // namespace engine
