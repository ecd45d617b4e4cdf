// Built by CTest against the core module alone: the engine may not include the game, so this
// must not compile, for want of the header.
#include "game/game.h"
