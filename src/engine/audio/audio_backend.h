#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// A sound that a backend is playing; the default id is no sound. It holds the backend's slot
// (its channel) and how many sounds that slot had started, so a handle whose sound has ended
// may be used safely: it no longer reaches anything.
class VoiceId {
public:
    constexpr VoiceId() = default;
    static constexpr VoiceId Of(int slot, unsigned generation) {
        return VoiceId(static_cast<std::uint64_t>(generation) << 32 |
                       static_cast<std::uint64_t>(slot + 1));
    }
    // The slot; -1 for no sound.
    constexpr long long Slot() const { return static_cast<long long>(_bits & 0xFFFFFFFFu) - 1; }
    constexpr unsigned Generation() const { return static_cast<unsigned>(_bits >> 32); }
    constexpr explicit operator bool() const { return _bits != 0; }
    friend constexpr bool operator==(VoiceId, VoiceId) = default;

private:
    constexpr explicit VoiceId(std::uint64_t bits) : _bits(bits) {}
    std::uint64_t _bits = 0;
};

// Where sounds are heard: a device, or nothing at all.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts the clip at `volume` (0 to 1) from `startAt` seconds into it (before its end),
    // once, or over and over (each round after the first from its beginning). Returns no sound
    // when it cannot be heard (no device, every voice busy).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, float startAt) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
};

}  // namespace engine
