#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/resource_store.h"
#include "engine/input/vibration.h"
#include "engine/ui/button.h"
#include "game/audio/audio_service.h"
#include "game/gameplay/attack.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/pause_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/headless/headless_audio.h"
#include "support/game_scene.h"

using namespace game;
using support::LevelRun;

namespace {

class SoundCuesTest : public ::testing::Test {
protected:
    const engine::AudioClip* Clip(const std::string& name) {
        return run.Engine().Resources().Load<engine::AudioClip>("Sounds/" + name);
    }
    // Runs frames and notes every clip that starts on one of the service's sources.
    std::vector<const engine::AudioClip*> Heard(float seconds) {
        std::vector<const engine::AudioClip*> started;
        const double end = run.Engine().Time().time + seconds;
        do {
            for (const Sound& s : audio.Sources()) {
                const engine::AudioClip* clip = s.audioSource->Clip();
                if (clip && playing.insert({s.audioSource, clip}).second) started.push_back(clip);
                if (!clip) playing.erase({s.audioSource, nullptr});
            }
            std::erase_if(playing, [](const auto& p) { return p.first->Clip() != p.second; });
            run.Runner().Step();
        } while (run.Engine().Time().time < end);
        return started;
    }

    platform::HeadlessAudioBackend& Backend() {
        return dynamic_cast<platform::HeadlessAudioBackend&>(
            *run.Engine().GetSystem<engine::AudioSystem>()->Backend());
    }

    LevelRun run{support::Game()};
    AudioService& audio = run.Get<AudioService>();
    std::set<std::pair<const engine::AudioSource*, const engine::AudioClip*>> playing;
};

TEST_F(SoundCuesTest, TheGamesMomentsMakeTheirSounds) {
    EXPECT_TRUE(Heard(0.5f).empty());  // no effect before the tap; only the music plays
    support::TapPlay(run);
    // The click, and the round that it starts (with the lock cue: the first car comes out
    // under the crosshair).
    auto start = Heard(0.1f);
    std::erase(start, Clip("lock"));
    EXPECT_EQ(std::multiset<const engine::AudioClip*>(start.begin(), start.end()),
              (std::multiset<const engine::AudioClip*>{Clip("button"), Clip("start_round")}));

    std::vector<Car*> cars;
    run.Engine().FindObjectsOfType(cars);
    ASSERT_FALSE(cars.empty());
    cars[0]->GetDamage();
    auto downed = Heard(1.0f);
    std::erase(downed, Clip("lock"));
    ASSERT_EQ(downed.size(), 1u);
    const std::set<const engine::AudioClip*> attacks = {
        Clip("close_attack_1"), Clip("close_attack_2"), Clip("close_attack_3")};
    EXPECT_EQ(attacks.count(downed[0]), 1u);

    run.UI().TriggerEvent(UIEventType::GameWinAction);  // what the HUD raises when time is up
    EXPECT_EQ(Heard(0.1f), std::vector<const engine::AudioClip*>{Clip("level_done")});
}

// The sources playing this clip now.
std::vector<engine::AudioSource*> Playing(AudioService& audio, const engine::AudioClip* clip) {
    std::vector<engine::AudioSource*> found;
    for (const Sound& s : audio.Sources())
        if (s.audioSource->Clip() == clip && s.audioSource->IsPlaying())
            found.push_back(s.audioSource);
    return found;
}

TEST_F(SoundCuesTest, TheLockCueRisesWhileATargetIsHeldAndStopsWhenItIsLost) {
    support::TapPlay(run);
    run.Freeze();
    const engine::AudioClip* lock = Clip("lock");
    const Attack& attack = run.Get<Attack>();
    // The cue climbs over exactly the time a lock takes.
    EXPECT_NEAR(lock->Length(), attack.RetentionDelay(), 0.01f);
    std::vector<Car*> cars;
    run.Engine().FindObjectsOfType(cars);
    ASSERT_FALSE(cars.empty());
    engine::Transform& holder = run.Get<CameraMover>().CameraHolder();
    const glm::vec3 away = cars[0]->GetTransform().Position() + glm::vec3(30, 30, 0);
    holder.SetPosition(away);
    run.Runner().StepSeconds(0.2f);
    EXPECT_TRUE(Playing(audio, lock).empty());  // nothing under the crosshair

    holder.SetPosition(cars[0]->GetTransform().Position());
    run.Runner().StepSeconds(0.15f);
    const std::vector<engine::AudioSource*> cue = Playing(audio, lock);
    ASSERT_EQ(cue.size(), 1u);
    const engine::VoiceId voice = cue[0]->Voice();
    EXPECT_TRUE(Backend().IsSounding(voice));

    holder.SetPosition(away);  // off the target, mid-lock
    run.Runner().StepSeconds(0.05f);
    EXPECT_TRUE(Playing(audio, lock).empty());
    EXPECT_FALSE(Backend().IsSounding(voice));
    const float kept = attack.CheckTimer();
    EXPECT_GT(kept, 0.0f);  // the lock did not complete

    // Back on the target, the lock goes on from the time it kept, and so does the cue's climb.
    holder.SetPosition(cars[0]->GetTransform().Position());
    run.Runner().StepSeconds(0.05f);
    const std::vector<engine::AudioSource*> again = Playing(audio, lock);
    ASSERT_EQ(again.size(), 1u);
    const platform::HeadlessAudioBackend::VoiceState* state = Backend().Find(again[0]->Voice());
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->startAt, kept);
    EXPECT_GT(attack.CheckTimer(), kept);
}

TEST_F(SoundCuesTest, AClickThatChangesTheSceneIsHeardToItsEnd) {
    support::TapPlay(run);
    run.Runner().StepSeconds(0.5f);
    support::Tap(run, support::ButtonNamed(run.Get<HUDWindow>(), "Options button"));
    run.Runner().StepSeconds(0.5f);
    engine::VoiceId click;
    const int noted = engine::Button::AnyClick().Add([&](engine::Button&) {
        const auto playing = Playing(audio, Clip("button"));
        if (!playing.empty()) click = playing.back()->Voice();
    });
    support::Tap(run, support::ButtonNamed(run.Get<PauseWindow>(), "Restart button"));
    engine::Button::AnyClick().Remove(noted);
    ASSERT_TRUE(click);
    EXPECT_NO_THROW(run.Get<TapToPlayWindow>());  // the scene has been loaded again
    EXPECT_TRUE(Backend().IsSounding(click));
    ASSERT_NE(Backend().Find(click), nullptr);
    EXPECT_EQ(Backend().Find(click)->clip, Clip("button"));
    run.Runner().StepSeconds(Clip("button")->Length());
    EXPECT_FALSE(Backend().IsSounding(click));  // and then it is over
}

ino_t FileId(const std::filesystem::path& file) {
    struct stat s {};
    return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
}

// The pause window's switches reach the audio service, and the configuration is written when
// one is pressed and at no other time.
TEST(SoundSwitchesTest, TheSavedSwitchesHoldFromTheStartAndOnlyAToggleWritesThem) {
    support::LevelOptions options = support::Game();
    options.gameConfig = R"({"MusicOn":0,"SoundsOn":1,"MusicVolume":1.0,"SoundsVolume":1.0})";
    LevelRun run(options);
    const std::filesystem::path config = run.folder / "GameConfig";
    const ino_t original = FileId(config);
    ASSERT_NE(original, 0u);
    run.Runner().Step();
    AudioService& audio = run.Get<AudioService>();
    ASSERT_NE(audio.MusicSource(), nullptr);
    EXPECT_TRUE(audio.MusicSource()->IsPlaying());  // the music runs, silently
    EXPECT_TRUE(audio.MusicSource()->Mute());
    EXPECT_TRUE(audio.MusicSource()->Loop());
    EXPECT_FALSE(audio.SoundsMuted());

    support::TapPlay(run);
    run.Runner().StepSeconds(1.0f);
    support::Tap(run, support::ButtonNamed(run.Get<HUDWindow>(), "Options button"));
    run.Runner().StepSeconds(0.5f);
    EXPECT_EQ(FileId(config), original);  // starting and pausing wrote nothing

    PauseWindow& pause = run.Get<PauseWindow>();
    support::Tap(run, support::ButtonNamed(pause, "Sounds switch"));
    EXPECT_EQ(storagetest::Slurp(config),
              R"({"MusicOn":0,"SoundsOn":0,"MusicVolume":1.0,"SoundsVolume":1.0})");
    EXPECT_TRUE(audio.SoundsMuted());
    for (const Sound& s : audio.Sources()) EXPECT_TRUE(s.audioSource->Mute());
    EXPECT_TRUE(audio.MusicSource()->Mute());

    support::Tap(run, support::ButtonNamed(pause, "Music switch"));
    EXPECT_EQ(storagetest::Slurp(config),
              R"({"MusicOn":1,"SoundsOn":0,"MusicVolume":1.0,"SoundsVolume":1.0})");
    EXPECT_FALSE(audio.MusicSource()->Mute());
    EXPECT_TRUE(audio.SoundsMuted());
    const ino_t toggled = FileId(config);

    // Resumed, the level plays to its end and the next one starts: nothing writes it again.
    support::Tap(run, support::ButtonNamed(pause, "Resume button"));
    run.Runner().StepSeconds(35.0f);
    ASSERT_NE(run.Engine().FindAnyOfType<DonatWindow>(), nullptr);
    for (const Sound& s : audio.Sources()) EXPECT_TRUE(s.audioSource->Mute());  // the jingle too
    run.Engine().Scenes().LoadScene("Game");
    run.Runner().StepSeconds(0.1f);
    EXPECT_TRUE(run.Get<AudioService>().SoundsMuted());  // the next scene reads the file
    EXPECT_FALSE(run.Get<AudioService>().MusicMuted());
    run.Engine().Shutdown();
    EXPECT_EQ(FileId(config), toggled);
}

// A downed target buzzes the phone once, and not at all with the sounds switched off.
TEST_F(SoundCuesTest, ADownedTargetVibratesWithTheSoundsOn) {
    std::vector<int> pulses;
    engine::Vibration::SetMotor([&](int ms) { pulses.push_back(ms); });
    support::TapPlay(run);
    Heard(0.1f);
    const auto damageOne = [&] {
        std::vector<Car*> cars;
        run.Engine().FindObjectsOfType(cars);
        std::erase_if(cars, [](Car* car) { return car->IsKilled(); });
        ASSERT_FALSE(cars.empty());
        cars[0]->GetDamage();
        Heard(1.0f);
    };
    damageOne();
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_GT(pulses[0], 0);
    EXPECT_LE(pulses[0], 100);  // short

    audio.SetSwitches(true, false);
    Heard(1.0f);  // the next formation comes half a second after the last one went
    damageOne();
    EXPECT_EQ(pulses.size(), 1u);
    engine::Vibration::SetMotor(nullptr);
}

}  // namespace

// The next level's scene takes the music up where it stood as the last one ended, round the
// piece's end too, so that no level starts the piece again.
TEST_F(SoundCuesTest, TheMusicGoesOnWhereItStoodWhenTheSceneIsLoadedAgain) {
    run.Runner().Step();
    ASSERT_NE(audio.MusicSource(), nullptr);
    const engine::AudioClip* music = audio.MusicSource()->Clip();
    ASSERT_NE(music, nullptr);
    for (const float played : {7.0f, music->Length() - 1.0f}) {
        SCOPED_TRACE(played);
        run.Runner().StepSeconds(played);
        const float stood = run.Get<AudioService>().MusicSource()->Time();
        run.Engine().Scenes().LoadScene("Game");
        run.Runner().Step(2);  // loaded at the end of the first frame, started in the second
        const engine::AudioSource* next = run.Get<AudioService>().MusicSource();
        ASSERT_NE(next, nullptr);
        const auto* voice = Backend().Find(next->Voice());
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->clip, music);
        EXPECT_TRUE(voice->loop);
        EXPECT_NEAR(voice->startAt, stood, 0.05f);  // the frame that loaded the scene
        EXPECT_EQ(Backend().SoundingCount(), 1) << "the music of the scene before goes on";
    }
}
