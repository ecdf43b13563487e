#pragma once
// Component types by name, for templates and scenes written as data.
// In the .cpp of a component:  CROSSWAY_REGISTER_COMPONENT(MyComponent);

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  /// False (and an error line) if another type already has the name.
  static bool Add(const std::string& typeName, Factory factory);
  /// A new component of that type, or none for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view typeName);
  static bool Has(std::string_view typeName);

  template <class T>
  static bool Register() {
    return Add(T::StaticTypeName(), [] { return std::unique_ptr<Component>(new T()); });
  }
};

}  // namespace engine

#define CROSSWAY_REGISTER_COMPONENT_CAT2(a, b) a##b
#define CROSSWAY_REGISTER_COMPONENT_CAT(a, b) CROSSWAY_REGISTER_COMPONENT_CAT2(a, b)
#define CROSSWAY_REGISTER_COMPONENT(T)                                                               \
  [[maybe_unused]] static const bool CROSSWAY_REGISTER_COMPONENT_CAT(crosswayRegistered, __COUNTER__) = \
      ::engine::ComponentRegistry::Register<T>()
