#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"

namespace engine {

// Owns the audio backend that audio sources play through. Until a platform gives one, sounds
// are kept in time but heard nowhere.
class AudioSystem : public EngineSystem {
public:
    void SetBackend(std::unique_ptr<IAudioBackend> backend) { _backend = std::move(backend); }
    // The backend, or nullptr when there is none.
    IAudioBackend* Backend() const { return _backend.get(); }

private:
    std::unique_ptr<IAudioBackend> _backend;
};

}  // namespace engine
