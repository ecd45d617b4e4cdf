#include <SDL2/SDL_mixer.h>

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "platform/sdl/sdl_backends.h"

namespace platform::sdl {

namespace {

constexpr int MixChannels = 32;

// Sounds through SDL2_mixer. Each clip is decoded once, on its first play. A voice id holds
// the mixer channel in its low half and the channel's use count in its high half, so a sound
// that ended and left its channel to another is never touched through an old id.
class SdlAudioBackend : public engine::IAudioBackend {
public:
    SdlAudioBackend(bool ownsSubsystem, bool heard)
        : _ownsSubsystem(ownsSubsystem), _heard(heard), _generation(MixChannels, 0) {}

    ~SdlAudioBackend() override {
        // SDL_Quit may already have closed the device; the chunks are plain memory either way.
        const bool deviceOpen = _heard && SDL_WasInit(SDL_INIT_AUDIO);
        if (deviceOpen) Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk);
        if (deviceOpen) Mix_CloseAudio();
        if (_ownsSubsystem && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop) override {
        if (!_heard) return {};
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return {};
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= MixChannels) return {};  // every channel busy: not heard
        Mix_Volume(channel, ToMixVolume(volume));
        const unsigned generation = ++_generation[channel];
        return engine::VoiceId::Of(channel, generation);
    }

    void SetVolume(engine::VoiceId voice, float volume) override {
        if (const int channel = ChannelOf(voice); channel >= 0)
            Mix_Volume(channel, ToMixVolume(volume));
    }

    void Stop(engine::VoiceId voice) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
    }

private:
    static int ToMixVolume(float volume) {
        const float v = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
        return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
    }

    int ChannelOf(engine::VoiceId voice) const {
        if (!_heard) return -1;
        const long long index = voice.Slot();
        if (index < 0 || index >= MixChannels) return -1;
        if (_generation[index] != voice.Generation()) return -1;
        return Mix_Playing(static_cast<int>(index)) ? static_cast<int>(index) : -1;
    }

    Mix_Chunk* ChunkFor(const engine::AudioClip& clip) {
        if (auto it = _chunks.find(&clip); it != _chunks.end()) return it->second;
        const std::string& bytes = clip.Bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        // A clip the mixer cannot decode stays silent; the game goes on.
        if (!chunk)
            std::fprintf(stderr, "skylock: cannot play %s: %s\n", clip.File().c_str(),
                         Mix_GetError());
        _chunks.emplace(&clip, chunk);
        return chunk;
    }

    bool _ownsSubsystem;
    bool _heard;
    std::vector<unsigned> _generation;
    // Clips live as long as the resource store, which outlives the engine's systems.
    std::unordered_map<const engine::AudioClip*, Mix_Chunk*> _chunks;
};

bool OpenMixer() {
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(MixChannels);
    return true;
}

}  // namespace

void InstallSdlAudio(engine::Engine& engine) {
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    if (!audio) return;
    bool owns = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) owns = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    bool heard = OpenMixer();
    if (!heard) {
        // No sound card (a server, CI): the dummy driver takes the sound and the game goes on.
        std::fprintf(stderr, "skylock: no audio device (%s); playing silently\n", Mix_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Over the environment too: SDL_AUDIODRIVER may be what failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        owns = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        heard = owns && OpenMixer();
    }
    audio->SetBackend(std::make_unique<SdlAudioBackend>(owns, heard));
}

}  // namespace platform::sdl
