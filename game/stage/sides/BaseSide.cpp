/*
 * Registers the side piece type, whose crash reaction is empty by default.
 */
#include "game/stage/sides/BaseSide.h"

#include "engine/scene/ComponentRegistry.h"

CROSSWAY_REGISTER_COMPONENT(BaseSide);
