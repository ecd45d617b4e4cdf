/*
 * Lists the gatherable resource kinds once, as a macro that SKYLOCK_ENUM turns into the enum.
 */
#pragma once

#include "game/util/enum_tools.h"

namespace game {

// The gatherable resources the resource factory knows.
#define SKYLOCK_GAME_RESOURCE_TYPE_VALUES(X) \
    X(Wood, 0)                               \
    X(Stone, 1)                              \
    X(Iron, 2)                               \
    X(Gold, 3)                               \
    X(Plank, 4)                              \
    X(K_131, 5)                              \
    X(K_132, 6)                              \
    X(K_133, 7)                              \
    X(K_134, 8)                              \
    X(K_135, 9)                              \
    X(None, 100)
// None is 100 and Wood is 0, so a zero-initialised value means Wood; code wanting "no resource"
// must set None explicitly.
SKYLOCK_ENUM(GameResourceType, SKYLOCK_GAME_RESOURCE_TYPE_VALUES)

}  // namespace game
