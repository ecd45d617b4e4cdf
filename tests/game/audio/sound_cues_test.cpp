#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/resource_store.h"
#include "game/audio/audio_service.h"
#include "game/gameplay/car.h"
#include "game/gameplay/game_scene.h"

using namespace game;
using gameplaytest::LevelRun;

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

    LevelRun run{componentstest::Game()};
    AudioService& audio = run.Get<AudioService>();
    std::set<std::pair<const engine::AudioSource*, const engine::AudioClip*>> playing;
};

TEST_F(SoundCuesTest, TheGamesMomentsMakeTheirSounds) {
    EXPECT_TRUE(Heard(0.5f).empty());  // the scene starts in silence
    componentstest::TapPlay(run);
    const auto start = Heard(0.1f);  // the click, and the round that it starts
    EXPECT_EQ(std::multiset<const engine::AudioClip*>(start.begin(), start.end()),
              (std::multiset<const engine::AudioClip*>{Clip("button"), Clip("start_round")}));

    std::vector<Car*> cars;
    run.Engine().FindObjectsOfType(cars);
    ASSERT_FALSE(cars.empty());
    cars[0]->GetDamage();
    const auto downed = Heard(1.0f);
    ASSERT_EQ(downed.size(), 1u);
    const std::set<const engine::AudioClip*> attacks = {
        Clip("close_attack_1"), Clip("close_attack_2"), Clip("close_attack_3")};
    EXPECT_EQ(attacks.count(downed[0]), 1u);

    run.UI().TriggerEvent(UIEventType::GameWinAction);  // what the HUD raises when time is up
    EXPECT_EQ(Heard(0.1f), std::vector<const engine::AudioClip*>{Clip("level_done")});
}

}  // namespace
