#pragma once

#include "game/util/enum_tools.h"

namespace game {

// Keys of the key-value save file; a key's text in the file is its name.
#define SKYLOCK_SAVE_KEY_VALUES(X) \
    X(None, 0)                     \
    X(SoundActivation, 1)          \
    X(SearchedCard, 2)             \
    X(Default, 3)                  \
    X(LastQuitGameTime, 4)         \
    X(OpenedTiles, 5)
SKYLOCK_ENUM(SaveKey, SKYLOCK_SAVE_KEY_VALUES)

}  // namespace game
