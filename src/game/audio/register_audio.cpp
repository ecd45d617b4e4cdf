#include "game/game.h"

namespace game {

void RegisterAudioTypes(engine::Engine& /*engine*/) {}

}  // namespace game
