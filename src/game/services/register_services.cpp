#include "game/game.h"

namespace game {

void RegisterServiceTypes(engine::Engine& /*engine*/) {}

}  // namespace game
