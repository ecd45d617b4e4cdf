#include "game/game.h"

namespace game {

void RegisterSettingsTypes(engine::Engine& /*engine*/) {}

}  // namespace game
