#pragma once

#include "game/util/enum_tools.h"

namespace game {

// The creatures the entity factory knows.
#define SKYLOCK_ENTITY_TYPE_VALUES(X) X(None, 0) X(Hero, 1) X(Cryper, 2) X(Bear, 3)
SKYLOCK_ENUM(EntityType, SKYLOCK_ENTITY_TYPE_VALUES)

}  // namespace game
