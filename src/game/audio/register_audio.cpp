/*
 * Registers the audio player and the component that triggers its sounds, so the engine knows both
 * by name.
 */
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/audio/audio_service.h"
#include "game/audio/sound_cues.h"
#include "game/game.h"

namespace game {

void RegisterAudioTypes(engine::Engine& engine) {
    engine.Types().Component<AudioService>("AudioService");
    engine.Types().Component<SoundCues>("SoundCues");
}

}  // namespace game
