#pragma once

#include <array>

#include "engine/audio/audio_backend.h"
#include "engine/core/time.h"

namespace engine {
class AudioClip;
}

namespace platform {

// A mixer with no device: a fixed number of voices, each busy while its clip would be heard
// (in the engine's real time), so a run without sound behaves as one with it. What each
// voice plays can be read back.
class HeadlessAudioBackend : public engine::IAudioBackend {
public:
    static constexpr int VoiceLimit = 32;

    struct VoiceState {
        const engine::AudioClip* clip = nullptr;
        float volume = 0.0f;
        bool loop = false;
        float startAt = 0.0f;  // seconds into the clip
    };

    explicit HeadlessAudioBackend(const engine::TimeState& time) : _time(time) {}

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop,
                         float startAt) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Stop(engine::VoiceId voice) override;

    // Whether the voice is still heard.
    bool IsSounding(engine::VoiceId voice) const;
    // What the voice plays; nullptr once it has ended.
    const VoiceState* Find(engine::VoiceId voice) const;
    int SoundingCount() const;

private:
    struct Slot {
        VoiceState state;
        unsigned generation = 0;
        bool stopped = true;
        double startedAt = 0.0;
    };
    int SlotOf(engine::VoiceId voice) const;
    bool Sounding(const Slot& slot) const;

    const engine::TimeState& _time;
    std::array<Slot, VoiceLimit> _slots{};
};

}  // namespace platform
