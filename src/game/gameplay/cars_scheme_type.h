#pragma once

#include "game/util/enum_tools.h"

namespace game {

// The eleven formation kinds, in the order a new player meets them.
// clang-format off
#define SKYLOCK_CARS_SCHEME_TYPES(X) \
    X(One, 0) \
    X(TwoVertical, 1) \
    X(TwoHorizontal, 2) \
    X(ThreeVertical, 3) \
    X(ThreeHorizontal, 4) \
    X(ThreeTriangle, 5) \
    X(FourSquare, 6) \
    X(FourRhombus, 7) \
    X(Five, 8) \
    X(Six, 9) \
    X(Seven, 10)
// clang-format on
SKYLOCK_ENUM(CarsSchemeType, SKYLOCK_CARS_SCHEME_TYPES)

}  // namespace game
