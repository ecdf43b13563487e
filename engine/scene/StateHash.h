#pragma once
// A fingerprint of the world: object tree, names, tags, layers, active flags, transforms and
// component types. Two runs that did the same thing have the same hash.

#include <cstdint>
#include <string>

namespace engine {

class World;

uint64_t StateHash(const World& world);
std::string StateHashText(const World& world);

}  // namespace engine
