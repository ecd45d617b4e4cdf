#include <SDL2/SDL_mixer.h>

#include <cmath>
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

// The mixer's one music stream, after its channels, in voice ids.
constexpr int MusicSlot = MixChannels;

// Sounds through SDL2_mixer. Each effect is decoded once, on its first play; a looping clip
// (the music, a minute long) is the mixer's music stream instead, decoded as it plays, so
// starting it costs no frame its time and it can begin anywhere. One loop sounds at a time: a
// second one takes the first one's place. A voice id holds the mixer channel (or MusicSlot) in
// its low half and the slot's use count in its high half, so a sound that ended and left its
// slot to another is never touched through an old id. A backend that holds its sounds opens
// the device later, in StartHeld; until then each sound waits in the slot it is given, and the
// held sounds then start one a frame (an effect is decoded as it starts), so that no frame
// holds them all.
class SdlAudioBackend : public engine::IAudioBackend {
public:
    explicit SdlAudioBackend(bool holding)
        : _holding(holding),
          _generation(MixChannels + 1, 0),
          _held(MixChannels + 1),
          _tails(MixChannels) {
        if (!holding) Open();
    }

    ~SdlAudioBackend() override {
        // SDL_Quit may already have closed the device; the chunks are plain memory either way.
        const bool deviceOpen = _heard && SDL_WasInit(SDL_INIT_AUDIO);
        if (deviceOpen) Mix_HaltChannel(-1);
        if (deviceOpen) Mix_HaltMusic();
        for (Mix_Chunk* tail : _tails) Mix_FreeChunk(tail);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk);
        for (auto& [clip, music] : _music) Mix_FreeMusic(music);
        if (deviceOpen) Mix_CloseAudio();
        if (_ownsSubsystem && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop,
                         float startAt) override {
        if (_holding) {
            // A loop waits in the music's slot; an effect in the first free channel.
            size_t slot = loop ? MusicSlot : 0;
            // A channel is free when nothing waits on it and it does not already play.
            while (!loop && slot < MixChannels &&
                   (_held[slot].clip || (_heard && Mix_Playing(static_cast<int>(slot)))))
                ++slot;
            if (!loop && slot == MixChannels) return {};  // every channel taken: not heard
            _held[slot] = {&clip, volume, loop, startAt};
            return engine::VoiceId::Of(static_cast<int>(slot), ++_generation[slot]);
        }
        if (!_heard) return {};
        const int channel =
            loop ? StartMusic(clip, volume, startAt) : Start(-1, clip, volume, loop, startAt);
        if (channel < 0) return {};  // every channel busy: not heard
        return engine::VoiceId::Of(channel, ++_generation[static_cast<size_t>(channel)]);
    }

    void SetVolume(engine::VoiceId voice, float volume) override {
        if (Held* held = HeldAs(voice)) held->volume = volume;
        const int channel = ChannelOf(voice);
        if (channel == MusicSlot) Mix_VolumeMusic(ToMixVolume(volume));
        if (channel >= 0 && channel < MusicSlot) Mix_Volume(channel, ToMixVolume(volume));
    }

    void Stop(engine::VoiceId voice) override {
        if (Held* held = HeldAs(voice)) *held = {};
        const int channel = ChannelOf(voice);
        if (channel == MusicSlot) Mix_HaltMusic();
        if (channel >= 0 && channel < MusicSlot) Mix_HaltChannel(channel);
    }

    // One step of starting the held sounds: the first call opens the device, each later one
    // starts the next held sound in the slot it was given. False once none is held (sounds
    // played from then on start at once).
    bool StartHeld() {
        if (!_holding) return false;
        if (!_opened) {
            _opened = true;
            Open();
            return true;
        }
        for (int channel = 0; channel <= MusicSlot; ++channel) {
            Held& held = _held[static_cast<size_t>(channel)];
            if (!held.clip) continue;
            if (_heard && channel == MusicSlot)
                StartMusic(*held.clip, held.volume, held.startAt);
            else if (_heard)
                Start(channel, *held.clip, held.volume, held.loop, held.startAt);
            held = {};
            return true;
        }
        _holding = false;
        return false;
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

    // Starts the clip as the music stream, over and over, the first time from `startAt`
    // seconds. Returns MusicSlot, or -1 when it does not sound.
    int StartMusic(const engine::AudioClip& clip, float volume, float startAt) {
        Mix_Music* music = MusicFor(clip);
        if (!music) return -1;
        Mix_VolumeMusic(ToMixVolume(volume));
        // Started where it is to begin, with no fade: no moment of its beginning is heard.
        if (Mix_FadeInMusicPos(music, -1, 0, startAt) != 0) return -1;
        return MusicSlot;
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
        return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    }

    // The held sound that `voice` names, or null.
    Held* HeldAs(engine::VoiceId voice) {
        const long long index = voice.Slot();
        if (index < 0 || index > MusicSlot) return nullptr;
        if (_generation[static_cast<size_t>(index)] != voice.Generation()) return nullptr;
        Held& held = _held[static_cast<size_t>(index)];
        return held.clip ? &held : nullptr;
    }

    int ChannelOf(engine::VoiceId voice) const {
        if (!_heard) return -1;
        const long long index = voice.Slot();
        if (index < 0 || index > MusicSlot) return -1;
        if (_generation[index] != voice.Generation()) return -1;
        if (index == MusicSlot) return Mix_PlayingMusic() ? MusicSlot : -1;
        return Mix_Playing(static_cast<int>(index)) ? static_cast<int>(index) : -1;
    }

    // The mixer's form of a clip (an effect's decoded sound, or the music's stream), made from
    // its bytes by `load` on its first play and kept. A clip the mixer cannot read stays
    // silent, said once; the game goes on.
    template <class Form, class Load>
    static Form* MixerForm(std::unordered_map<const engine::AudioClip*, Form*>& forms,
                           const engine::AudioClip& clip, Load load) {
        if (auto it = forms.find(&clip); it != forms.end()) return it->second;
        const std::string& bytes = clip.Bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Form* form = rw ? load(rw, 1) : nullptr;
        if (!form)
            std::fprintf(stderr, "skylock: cannot play %s: %s\n", clip.File().c_str(),
                         Mix_GetError());
        forms.emplace(&clip, form);
        return form;
    }
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip) {
        return MixerForm(_chunks, clip, Mix_LoadWAV_RW);
    }
    Mix_Music* MusicFor(const engine::AudioClip& clip) {
        return MixerForm(_music, clip, Mix_LoadMUS_RW);
    }

    bool _ownsSubsystem = false;
    bool _heard = false;
    bool _holding;
    bool _opened = false;  // the device is open
    std::vector<unsigned> _generation;
    std::vector<Held> _held;         // by channel, then the music
    std::vector<Mix_Chunk*> _tails;  // by channel: what plays a clip from past its beginning
    // Clips live as long as the resource store, which outlives the engine's systems.
    std::unordered_map<const engine::AudioClip*, Mix_Chunk*> _chunks;
    std::unordered_map<const engine::AudioClip*, Mix_Music*> _music;
};

}  // namespace

void InstallSdlAudio(engine::Engine& engine, bool holdSounds) {
    if (auto* audio = engine.GetSystem<engine::AudioSystem>())
        audio->SetBackend(std::make_unique<SdlAudioBackend>(holdSounds));
}

bool StartHeldSounds(engine::Engine& engine) {
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    auto* backend = audio ? dynamic_cast<SdlAudioBackend*>(audio->Backend()) : nullptr;
    return backend && backend->StartHeld();
}

}  // namespace platform::sdl
