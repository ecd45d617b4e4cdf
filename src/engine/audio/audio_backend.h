#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// A sound that a backend is playing; 0 is no sound. A handle whose sound has ended may be
// used safely: it no longer reaches anything.
using VoiceId = std::uint64_t;

// Where sounds are heard: a device, or nothing at all.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts the clip from its beginning at `volume` (0 to 1), once or over and over.
    // Returns 0 when it cannot be heard (no device, every voice busy).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
};

}  // namespace engine
