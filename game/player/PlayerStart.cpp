/*
 * Creates the car at this object's position unless an object named Player already exists.
 */
#include "game/player/PlayerStart.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/player/PlayerCar.h"

CROSSWAY_REGISTER_COMPONENT(PlayerStart);

void PlayerStart::Awake() {
  if (engine::GameObject::Find("Player")) return;
  PlayerCar::Create(transform()->position());
}
