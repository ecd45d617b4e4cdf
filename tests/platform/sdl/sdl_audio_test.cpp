#ifdef SKYLOCK_HAS_SDL

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_builder.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_backends.h"

using namespace engine;

namespace {

// With a driver that cannot open (as ALSA on a machine without a sound card), the mixer
// falls back to SDL's dummy driver and sounds keep playing, unheard.
TEST(SdlAudio, AnAudioDriverThatFailsFallsBackAndTheGameGoesOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto clip = AudioClip::FromWav(audiotest::MakeWav({.rate = 22050, .seconds = 0.5}), "beep.wav");
    {
        platform::HeadlessRunner runner(platform::HeadlessOptions{});
        platform::sdl::InstallSdlAudio(runner.GetEngine());
        ASSERT_NE(runner.GetEngine().GetSystem<AudioSystem>()->Backend(), nullptr);
        ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
        EXPECT_EQ(std::string(SDL_GetCurrentAudioDriver()), "dummy");

        auto& source = runner.GetEngine().CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetClip(clip.get());
        source.Play();
        EXPECT_TRUE(source.Voice());
        EXPECT_TRUE(source.IsPlaying());
        source.SetMute(true);
        runner.StepSeconds(0.6f);
        EXPECT_FALSE(source.IsPlaying());
        source.SetLoop(true);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        // The runner goes with the sound still playing: the mixer closes cleanly.
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A window holds its first sounds until its first frame is shown (in a browser, until the first
// tap): then, a step a frame, the device opens and the sounds start one at a time with what was
// asked of them meanwhile. A loop (the music) is the mixer's music stream, apart from the
// effects' channels.
TEST(SdlAudio, HeldSoundsWaitForTheDeviceAndStartAsLastAskedFor) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto clip = AudioClip::FromWav(audiotest::MakeWav({.rate = 22050, .seconds = 0.5}), "beep.wav");
    {
        platform::HeadlessRunner runner(platform::HeadlessOptions{});
        Engine& engine = runner.GetEngine();
        platform::sdl::InstallSdlAudio(engine, /*holdSounds=*/true);
        auto speaker = [&](bool loop) -> AudioSource& {
            auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
            source.SetClip(clip.get());
            source.SetLoop(loop);
            source.Play();
            return source;
        };
        AudioSource& music = speaker(true);
        AudioSource& stopped = speaker(false);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device waits";
        EXPECT_TRUE(music.Voice());
        EXPECT_TRUE(music.IsPlaying());
        music.SetVolume(0.25f);
        stopped.Stop();

        EXPECT_TRUE(platform::sdl::StartHeldSounds(engine));
        ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << "the device opens in a step of its own";
        AudioSource& waiting = speaker(false);
        EXPECT_TRUE(platform::sdl::StartHeldSounds(engine));
        EXPECT_EQ(Mix_Playing(-1), 1) << "the first held sound, on its channel";
        EXPECT_EQ(static_cast<int>(waiting.Voice().Slot()), 0);
        EXPECT_TRUE(platform::sdl::StartHeldSounds(engine));
        EXPECT_FALSE(platform::sdl::StartHeldSounds(engine)) << "the stopped sound never starts";
        EXPECT_EQ(Mix_Playing(-1), 1);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_VolumeMusic(-1), 32);
        speaker(false);
        EXPECT_EQ(Mix_Playing(-1), 2) << "a sound asked for now starts at once";
        music.SetVolume(0.5f);
        EXPECT_EQ(Mix_VolumeMusic(-1), 64);
        music.Stop();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A sound started partway plays what is left of its clip, and a loop goes round from there,
// whether the device was open or the sound was held for it.
TEST(SdlAudio, ASoundStartedPartwayPlaysTheRestOfItsClip) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto clip = AudioClip::FromWav(audiotest::MakeWav({.rate = 22050, .seconds = 0.5}), "beep.wav");
    for (const bool held : {false, true}) {
        platform::HeadlessRunner runner(platform::HeadlessOptions{});
        Engine& engine = runner.GetEngine();
        platform::sdl::InstallSdlAudio(engine, held);
        auto& whole = engine.CreateObject("Whole").AddComponent<AudioSource>();
        auto& rest = engine.CreateObject("Rest").AddComponent<AudioSource>();
        auto& past = engine.CreateObject("Past").AddComponent<AudioSource>();
        auto& loop = engine.CreateObject("Loop").AddComponent<AudioSource>();
        for (AudioSource* s : {&whole, &rest, &past, &loop}) s->SetClip(clip.get());
        loop.SetLoop(true);
        loop.PlayFrom(0.375f);
        whole.Play();
        rest.PlayFrom(0.375f);
        past.PlayFrom(0.5f);
        EXPECT_FALSE(past.Voice()) << "nothing is left to play";
        while (platform::sdl::StartHeldSounds(engine)) {
        }
        const Mix_Chunk* all = Mix_GetChunk(static_cast<int>(whole.Voice().Slot()));
        const Mix_Chunk* tail = Mix_GetChunk(static_cast<int>(rest.Voice().Slot()));
        ASSERT_TRUE(all && tail) << held;
        EXPECT_NEAR(static_cast<double>(tail->alen) / all->alen, 0.25, 0.01) << held;
        EXPECT_EQ(Mix_Playing(-1), 2) << held;
        EXPECT_EQ(Mix_PlayingMusic(), 1) << held;
        EXPECT_NEAR(loop.Time(), 0.375f, 0.01f) << held;
    }
}

}  // namespace

#endif
