#pragma once

#include "game/util/enum_tools.h"

namespace game {

// One coordinate of a position.
#define SKYLOCK_AXIS_VALUES(V) V(X, 0) V(Y, 1) V(Z, 2)
SKYLOCK_ENUM(Axis, SKYLOCK_AXIS_VALUES)

}  // namespace game
