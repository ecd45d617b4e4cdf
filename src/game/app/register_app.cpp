#include "game/game.h"

namespace game {

void RegisterAppTypes(engine::Engine& /*engine*/) {}

}  // namespace game
