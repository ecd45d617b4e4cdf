#include "game/game.h"

namespace game {

void RegisterUiTypes(engine::Engine& /*engine*/) {}

}  // namespace game
