/*
 * Keeps one process-wide map from template path to gimmick, and finds the player's component by
 * its object's name.
 */
#include "game/stage/FloorGimmick.h"

#include <map>

#include "engine/scene/GameObject.h"
#include "game/stage/FloorPlayer.h"

namespace {
std::map<std::string, FloorGimmick*>& Registry() {
  static std::map<std::string, FloorGimmick*> registry;
  return registry;
}
}  // namespace

FloorGimmick* FloorGimmick::Find(const std::string& path) {
  auto it = Registry().find(path);
  return it == Registry().end() ? nullptr : it->second;
}

// The map does not own the gimmicks: one must be forgotten, by passing null, before it is
// destroyed.
void FloorGimmick::Register(const std::string& path, FloorGimmick* gimmick) {
  if (gimmick)
    Registry()[path] = gimmick;
  else
    Registry().erase(path);
}

FloorPlayer* FloorPlayer::Find() {
  engine::GameObject* go = engine::GameObject::Find("Player");
  return go ? go->GetComponent<FloorPlayer>() : nullptr;
}
