/*
 * Plays sounds through the game's audio service in a headless scene and checks which sources carry
 * them. The service puts its sources on its own object and lists them. A source counts as free
 * once its clip is null, which happens after the clip's length has passed in game time. The tests
 * therefore play, step the runner past or just short of the 2 s clip, and read the list and the
 * clips again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/resource_store.h"
#include "game/audio/audio_service.h"
#include "game/gameplay/components_run.h"

using namespace game;
using componentstest::Scene;
using support::LevelRun;

namespace {

// The fixture's table: button and coins play a silent clip of 2 s (volumes 0.5 and 0.9), the
// three attack sounds are the game's own, lose has a row without a clip, the rest no row.
class AudioServiceTest : public ::testing::Test {
protected:
    // The tests compare clips by pointer, so they rely on the store giving the same object for the
    // same path each time.
    const engine::AudioClip* Clip(const char* path) {
        return run.Engine().Resources().Load<engine::AudioClip>(path);
    }
    // Every audio source on the service's object, listed or forgotten.
    int SourcesOnObject() {
        // Counting components as well as list entries shows a source that the service has dropped
        // from its list but left on the object.
        int n = 0;
        for (auto& c : audio.GetGameObject().Components())
            n += dynamic_cast<engine::AudioSource*>(c.get()) != nullptr;
        return n;
    }
    static int Id(AudioClipId id) { return static_cast<int>(id); }

    // Must be declared before the reference below, which is initialised from it and is valid only
    // while this run lives.
    LevelRun run{Scene("Sounds", 1.0f / 60.0f)};
    AudioService& audio = run.Get<AudioService>();
};

TEST_F(AudioServiceTest, BusySourcesAddNewOnesAndTheLatestFreeOneIsReused) {
    run.Runner().Step();
    audio.OnPlaySound(Id(AudioClipId::button));
    audio.OnPlaySound(Id(AudioClipId::button));
    ASSERT_EQ(audio.Sources().size(), 2u);
    engine::AudioSource* first = audio.Sources()[0].audioSource;
    engine::AudioSource* second = audio.Sources()[1].audioSource;
    EXPECT_NE(first, second);
    for (engine::AudioSource* s : {first, second}) {
        EXPECT_EQ(s->Clip(), Clip("Sounds/two_seconds"));
        EXPECT_FLOAT_EQ(s->Volume(), 0.5f);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_FALSE(s->Mute());
    }
    // 1.9 s is just short of the 2 s clip; the further 0.15 s makes 2.05 s, so both sources are
    // freed.
    run.Runner().StepSeconds(1.9f);
    EXPECT_NE(first->Clip(), nullptr);  // still busy
    run.Runner().StepSeconds(0.15f);
    EXPECT_EQ(first->Clip(), nullptr);
    EXPECT_EQ(second->Clip(), nullptr);

    audio.OnPlaySound(Id(AudioClipId::coins));
    EXPECT_EQ(audio.Sources().size(), 2u);
    EXPECT_EQ(SourcesOnObject(), 2);
    EXPECT_EQ(second->Clip(), Clip("Sounds/two_seconds"));
    EXPECT_FLOAT_EQ(second->Volume(), 0.9f);
    // Both sources were free, so the empty first one shows that the search took the later one.
    EXPECT_EQ(first->Clip(), nullptr);
    EXPECT_EQ(audio.Sources()[1].clipId, AudioClipId::button);  // a reused source keeps its record
}

TEST_F(AudioServiceTest, AtDoubleSpeedASourceIsFreeAfterHalfItsClipInRealTime) {
    engine::Time::SetTimeScale(2.0f);
    run.Runner().Step();
    audio.OnPlaySound(Id(AudioClipId::button));
    engine::AudioSource* source = audio.Sources()[0].audioSource;
    // At scale 2, 0.95 s of real time is 1.9 s of game time, still under 2 s; 0.1 s more makes 2.1
    // s and frees the source.
    run.Runner().StepSeconds(0.95f);
    EXPECT_NE(source->Clip(), nullptr);
    run.Runner().StepSeconds(0.1f);
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_TRUE(source->IsPlaying());           // the clip itself still sounds in real time
    audio.OnPlaySound(Id(AudioClipId::coins));  // and may be cut by the next sound
    EXPECT_EQ(audio.Sources().size(), 1u);
    EXPECT_EQ(source->Clip(), Clip("Sounds/two_seconds"));
    EXPECT_FLOAT_EQ(source->Volume(), 0.9f);
    // The scale is set by a static call rather than on this run, so it is put back before the test
    // ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioServiceTest, TheRandomSoundIsAlwaysOneOfTheThreeAttacks) {
    run.Runner().Step();
    const std::set<const engine::AudioClip*> attacks = {Clip("Sounds/close_attack_1"),
                                                        Clip("Sounds/close_attack_2"),
                                                        Clip("Sounds/close_attack_3")};
    std::set<const engine::AudioClip*> heard;
    // No frame runs between the calls, so no source is freed and 40 calls need 40 sources. So many
    // draws also make it very unlikely that one of the three clips is missed.
    for (int i = 0; i < 40; ++i) audio.OnPlayRandomSound();
    ASSERT_EQ(audio.Sources().size(), 40u);
    for (const Sound& s : audio.Sources()) {
        EXPECT_EQ(attacks.count(s.audioSource->Clip()), 1u);
        EXPECT_GE(s.clipId, AudioClipId::close_attack_1);
        EXPECT_LE(s.clipId, AudioClipId::close_attack_3);
        heard.insert(s.audioSource->Clip());
    }
    EXPECT_EQ(heard, attacks);
}

TEST_F(AudioServiceTest, AnIdentifierWithoutAPlayableRowPlaysNothing) {
    run.Runner().Step();
    const int ids[] = {Id(AudioClipId::lose), Id(AudioClipId::reload), Id(AudioClipId::merge), 99,
                       -1};
    for (int id : ids) {
        audio.OnPlaySound(id);
        EXPECT_EQ(audio.Sources().size(), 0u) << id;
    }
    // A failed lookup must not leave an unlisted source behind on the object either.
    EXPECT_EQ(SourcesOnObject(), 0);
    run.Runner().StepSeconds(0.1f);
    audio.OnPlaySound(Id(AudioClipId::coins));  // the service still plays afterwards
    EXPECT_EQ(audio.Sources().size(), 1u);
}

TEST_F(AudioServiceTest, AfterASceneLoadTheNextSoundTakesANewSource) {
    // Keeps the service's object through the scene load below; the test goes on using the same
    // reference afterwards.
    run.Engine().DontDestroyOnLoad(audio.GetGameObject());
    run.Runner().Step();
    audio.OnPlaySound(Id(AudioClipId::coins));
    run.Runner().StepSeconds(2.1f);  // the first source is free again
    ASSERT_EQ(audio.Sources().size(), 1u);
    engine::AudioSource* old = audio.Sources()[0].audioSource;
    EXPECT_EQ(old->Clip(), nullptr);

    run.Engine().Scenes().LoadScene("Empty");
    run.Runner().Step();
    EXPECT_EQ(audio.Sources().size(), 0u);
    audio.OnPlaySound(Id(AudioClipId::coins));
    ASSERT_EQ(audio.Sources().size(), 1u);
    EXPECT_NE(audio.Sources()[0].audioSource, old);
    // One source from before the load and one from after it: the old one was free, yet it was not
    // reused because the list had been emptied.
    EXPECT_EQ(SourcesOnObject(), 2);  // the forgotten source stays on the object
    EXPECT_EQ(old->Clip(), nullptr);
    run.Runner().StepSeconds(2.1f);
    EXPECT_EQ(audio.Sources()[0].audioSource->Clip(), nullptr);
}

}  // namespace
