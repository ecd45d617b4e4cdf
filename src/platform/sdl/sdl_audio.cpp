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
// that ended and left its channel to another is never touched through an old id. A backend
// that holds its sounds opens the device later, in StartHeld; until then each sound waits on
// the channel it is given.
class SdlAudioBackend : public engine::IAudioBackend {
public:
    explicit SdlAudioBackend(bool holding)
        : _holding(holding), _generation(MixChannels, 0), _held(MixChannels), _tails(MixChannels) {
        if (!holding) Open();
    }

    ~SdlAudioBackend() override {
        // SDL_Quit may already have closed the device; the chunks are plain memory either way.
        const bool deviceOpen = _heard && SDL_WasInit(SDL_INIT_AUDIO);
        if (deviceOpen) Mix_HaltChannel(-1);
        for (Mix_Chunk* tail : _tails) Mix_FreeChunk(tail);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk);
        if (deviceOpen) Mix_CloseAudio();
        if (_ownsSubsystem && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop,
                         float startAt) override {
        if (_holding) {
            for (int channel = 0; channel < MixChannels; ++channel) {
                Held& held = _held[static_cast<size_t>(channel)];
                if (held.clip) continue;
                held = {&clip, volume, loop, startAt};
                return engine::VoiceId::Of(channel, ++_generation[static_cast<size_t>(channel)]);
            }
            return {};  // every channel taken: not heard
        }
        if (!_heard) return {};
        const int channel = Start(-1, clip, volume, loop, startAt);
        if (channel < 0) return {};  // every channel busy: not heard
        return engine::VoiceId::Of(channel, ++_generation[static_cast<size_t>(channel)]);
    }

    void SetVolume(engine::VoiceId voice, float volume) override {
        if (Held* held = HeldAs(voice)) held->volume = volume;
        if (const int channel = ChannelOf(voice); channel >= 0)
            Mix_Volume(channel, ToMixVolume(volume));
    }

    void Stop(engine::VoiceId voice) override {
        if (Held* held = HeldAs(voice)) *held = {};
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
    }

    // Opens the device and starts the held sounds on the channels they were given.
    void StartHeld() {
        if (!_holding) return;
        _holding = false;
        Open();
        for (int channel = 0; channel < MixChannels; ++channel) {
            Held& held = _held[static_cast<size_t>(channel)];
            if (held.clip && _heard)
                Start(channel, *held.clip, held.volume, held.loop, held.startAt);
            held = {};
        }
    }

private:
    // A sound that waits for the device.
    struct Held {
        const engine::AudioClip* clip = nullptr;
        float volume = 0;
        bool loop = false;
        float startAt = 0;
    };

    // Starts the clip on `channel` (-1: the first free one), `startAt` seconds into it.
    // Returns the channel, or -1 when it does not sound. A start past the beginning plays a
    // chunk over the tail of the decoded sound, kept for the channel until it plays another.
    int Start(int channel, const engine::AudioClip& clip, float volume, bool loop, float startAt) {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return -1;
        Mix_Chunk* tail = nullptr;
        if (startAt > 0.0f) {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return -1;
            const Uint32 frame = static_cast<Uint32>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
            const Uint32 skip =
                static_cast<Uint32>(startAt * static_cast<float>(frequency)) * frame;
            if (frame == 0 || skip >= chunk->alen) return -1;
            tail = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
            if (!tail) return -1;
        }
        const int started = Mix_PlayChannel(channel, tail ? tail : chunk, loop ? -1 : 0);
        if (started < 0 || started >= MixChannels) {
            Mix_FreeChunk(tail);
            return -1;
        }
        // What the channel played before is over: its tail, if it had one, goes.
        Mix_FreeChunk(_tails[static_cast<size_t>(started)]);
        _tails[static_cast<size_t>(started)] = tail;
        Mix_Volume(started, ToMixVolume(volume));
        return started;
    }

    static bool OpenMixer() {
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
        Mix_AllocateChannels(MixChannels);
        return true;
    }

    void Open() {
        if (!SDL_WasInit(SDL_INIT_AUDIO)) _ownsSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        _heard = OpenMixer();
        if (_heard) return;
        // No sound card (a server, CI): the dummy driver takes the sound and the game goes on.
        std::fprintf(stderr, "skylock: no audio device (%s); playing silently\n", Mix_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Over the environment too: SDL_AUDIODRIVER may be what failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        _ownsSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        _heard = _ownsSubsystem && OpenMixer();
    }

    static int ToMixVolume(float volume) {
        const float v = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
        return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
    }

    // The held sound that `voice` names, or null.
    Held* HeldAs(engine::VoiceId voice) {
        const long long index = voice.Slot();
        if (index < 0 || index >= MixChannels) return nullptr;
        if (_generation[static_cast<size_t>(index)] != voice.Generation()) return nullptr;
        Held& held = _held[static_cast<size_t>(index)];
        return held.clip ? &held : nullptr;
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

    bool _ownsSubsystem = false;
    bool _heard = false;
    bool _holding;
    std::vector<unsigned> _generation;
    std::vector<Held> _held;         // by channel
    std::vector<Mix_Chunk*> _tails;  // by channel: what plays a clip from past its beginning
    // Clips live as long as the resource store, which outlives the engine's systems.
    std::unordered_map<const engine::AudioClip*, Mix_Chunk*> _chunks;
};

}  // namespace

void InstallSdlAudio(engine::Engine& engine, bool holdSounds) {
    if (auto* audio = engine.GetSystem<engine::AudioSystem>())
        audio->SetBackend(std::make_unique<SdlAudioBackend>(holdSounds));
}

void StartHeldSounds(engine::Engine& engine) {
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    if (auto* backend = audio ? dynamic_cast<SdlAudioBackend*>(audio->Backend()) : nullptr)
        backend->StartHeld();
}

}  // namespace platform::sdl
