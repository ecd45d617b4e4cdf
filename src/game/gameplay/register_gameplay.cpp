#include "game/game.h"

namespace game {

void RegisterGameplayTypes(engine::Engine& /*engine*/) {}

}  // namespace game
