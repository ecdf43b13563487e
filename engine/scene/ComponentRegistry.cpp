/*
 * Maps type names to factory functions, so that components can be built from names in data;
 * lookups of unknown names give null or false.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so registrations running in static initialisers work in whatever order they
// come.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}
}  // namespace

bool ComponentRegistry::Add(const std::string& typeName, Factory factory) {
  auto [it, added] = Table().emplace(typeName, factory);
  // emplace keeps the first entry; repeating the same factory still succeeds.
  if (!added && it->second != factory) {
    Log::Error("component type '" + typeName + "' is registered twice");
    return false;
  }
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  auto it = Table().find(typeName);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Table().find(typeName) != Table().end(); }

}  // namespace engine
