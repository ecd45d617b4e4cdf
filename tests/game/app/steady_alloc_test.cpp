// A level of the real game, played by the built-in player, allocates nothing on the heap per
// frame once warm: kills, explosions, new columns, the group's turns, the interface and the
// countdown all run on storage made when the scene started. Explosions are pooled for that.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/core/subscription.h"
#include "engine/core/time.h"
#include "engine/random/random.h"
#include "engine/render/gizmos.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/replay/replay_recorder.h"
#include "engine/storage/data_folder.h"
#include "game/app/autoplay.h"
#include "game/app/replay_session.h"
#include "game/app/run_report.h"
#include "game/game.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/cars_scheme_type.h"
#include "game/gameplay/explosion.h"
#include "game/gameplay/hit_feedback.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_manager.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/headless/headless_runner.h"
#include "support/alloc_counter.h"
#include "support/level_run.h"

namespace {

constexpr int FramesPerSecond = 60;

// The real game on the engine's default screen; each test loads the scene once it has
// added what it needs.
class SteadyPlayTest : public ::testing::Test {
protected:
    SteadyPlayTest() : _run(Options()), runner(&_run.Runner()) {}
    static support::LevelOptions Options() {
        support::LevelOptions o = support::RealGame(true);
        o.loadNow = false;
        return o;
    }

    // The built-in player plays from frame 0, the run recorded as every run of the web version
    // is: keeping each frame's inputs and each second's state check allocates nothing either.
    game::RunReport& AddRecordedAutoplay() {
        engine::Engine& engine = runner->GetEngine();
        auto& report = engine.AddSystem(std::make_unique<game::RunReport>(engine));
        engine.AddSystem(std::make_unique<game::Autoplay>(engine, report, 0));
        engine::ReplayHeader header;
        header.scene = "Game";
        recording.emplace(engine, header);
        recording->Start(engine::DataFolder::Path());
        return report;
    }

private:
    support::LevelRun _run;

protected:
    platform::HeadlessRunner* runner;
    std::optional<game::RunRecording> recording;
};

TEST_F(SteadyPlayTest, WarmFramesOfALevelAllocateNothing) {
    // A fixed draw of formations and kinds, so that the run is the same every time. Warm-up
    // covers what grows to a level's peak once: the sound service adds a source whenever more
    // sounds overlap than ever before in the scene.
    engine::Random::Seed(1);
    engine::Engine& engine = runner->GetEngine();
    AddRecordedAutoplay();
    runner->LoadScene("Game");
    // A player who has met every formation: a new one also saves each step of that walk.
    engine.SceneContainer()->Resolve<game::ISaveLoadService>().PlayerData().SetColumnIndex(
        game::EnumTools::GetLength<game::CarsSchemeType>());
    runner->Step();
    // The built-in player taps play; a scene without the tap-to-play window starts at once.
    if (!engine.FindObjectOfType<game::TapToPlayWindow>())
        engine.SceneContainer()->Resolve<game::IUIService>().TriggerEvent(
            game::UIEventType::GameStartedAction);
    runner->Step(5 * FramesPerSecond);
    auto* cars = engine.FindObjectOfType<game::Cars>();
    ASSERT_NE(cars, nullptr);
    ASSERT_FALSE(cars->CreatedSchemes().empty()) << "the level did not start";

    int destroyed = 0;
    const int subscription = cars->CarDestroyed.Add([&destroyed](int32_t) { ++destroyed; });
    const size_t columnsBefore = cars->CreatedSchemes().size();
    struct Spike {
        int frame;
        long allocations;
    };
    std::vector<Spike> spikes;
    spikes.reserve(16);
    // Every effect of a hit ran in the timed frames: the numbers, the shake, the scorch marks
    // with their wrecks, the score counting up.
    auto* feedback = engine.FindObjectOfType<game::HitFeedback>();
    auto* hud = engine.FindAnyOfType<game::HUDWindow>();
    ASSERT_TRUE(feedback && hud);
    std::vector<game::Explosion*> explosions;
    explosions.reserve(64);
    bool number = false, shake = false, scorch = false, wreck = false, countUp = false;
    for (int frame = 0; frame < 20 * FramesPerSecond; ++frame) {
        const long before = alloc_counter::Count();
        runner->Step();
        const long made = alloc_counter::Count() - before;
        if (made != 0 && spikes.size() < spikes.capacity()) spikes.push_back({frame, made});
        for (int i = 0; i < game::HitFeedback::NumberCount; ++i)
            number = number || feedback->IsNumberShown(i);
        shake = shake || feedback->ShakeOffset() != glm::vec2(0.0f);
        countUp = countUp || hud->ScoreLabel()->Text() != std::to_string(hud->Score());
        engine.FindObjectsOfType(explosions);
        for (game::Explosion* e : explosions) {
            scorch = scorch || e->Scorch()->GetColor().a > 0.0f;
            wreck = wreck || (e->Wreck()->Enabled() && e->Wreck()->GetColor().a > 0.0f);
        }
    }
    cars->CarDestroyed.Remove(subscription);
    EXPECT_GT(recording->Recorder().StreamBytes(), 20u * FramesPerSecond) << "a move a frame";

    // The timed frames really played: targets went down and new columns came.
    EXPECT_GT(destroyed, 2);
    EXPECT_GT(cars->CreatedSchemes().size(), columnsBefore);
    EXPECT_TRUE(number && shake && scorch && wreck && countUp)
        << number << shake << scorch << wreck << countUp;
    for (const Spike& s : spikes)
        ADD_FAILURE() << "frame " << s.frame << " after warm-up made " << s.allocations
                      << " heap allocations";
}

// Frame code keeps what it found as the scene set itself up, or is handed it: a level played
// through by the built-in player with the debug view on, recorded as the web version records
// every run, paused by the player's leaving and resumed, won, its donation window shown and
// continued, searches the scene (FindObjectOfType and its kin) only in the frame that loads a
// scene and the next, where its objects start.
TEST_F(SteadyPlayTest, FramesOfPlaySearchTheSceneOnlyAsItsObjectsSetUp) {
    struct DebugView {
        DebugView() { engine::Gizmos::SetEnabled(true); }
        ~DebugView() { engine::Gizmos::SetEnabled(false); }
    } debugView;
    engine::Random::Seed(1);
    engine::Engine& engine = runner->GetEngine();
    const game::RunReport& report = AddRecordedAutoplay();
    int loads = 0;
    engine::Subscription loaded =
        engine.Scenes().SceneLoaded.Subscribe([&loads](const engine::SceneInfo&) { ++loads; });
    runner->LoadScene("Game");
    std::vector<int> searchingFrames;
    int setUpFrames = 1;  // the first frame, where the loaded scene's objects start
    int pausedFrames = 0, gizmoFrames = 0;
    for (int frame = 0; frame < 90 * FramesPerSecond && loads < 2; ++frame) {
        // The player leaves the game ten seconds in; the built-in player resumes it.
        if (frame == 10 * FramesPerSecond) engine.QueueApplicationPause();
        const int loadsBefore = loads;
        const uint64_t before = engine.SceneSearches();
        runner->Step();
        if (loads != loadsBefore) setUpFrames = 2;
        const bool settingUp = setUpFrames > 0;
        if (settingUp) --setUpFrames;
        pausedFrames += engine::Time::IsPaused() ? 1 : 0;
        gizmoFrames += engine::Gizmos::Shapes().empty() ? 0 : 1;
        if (!settingUp && engine.SceneSearches() != before) searchingFrames.push_back(frame);
    }
    EXPECT_EQ(loads, 2) << "the level was not won and continued";
    EXPECT_EQ(report.LevelsCompleted(), 1);
    EXPECT_GT(pausedFrames, 0) << "the pause window was never shown";
    EXPECT_GT(gizmoFrames, 0) << "the debug view drew nothing";
    EXPECT_TRUE(searchingFrames.empty())
        << searchingFrames.size() << " frames searched the scene, the first " << searchingFrames[0];
}

// Level 54 of a player who has met every formation: a 300 s countdown, long enough that the
// pool's 100 cars are all used and every later car is a new copy of the template, built on
// the storage that destroyed cars left behind.
TEST_F(SteadyPlayTest, ALongLevelAllocatesNothingAfterItsFirstSecond) {
    {
        std::ofstream out(engine::DataFolder::Path() / "PlayerData");
        out << "{\"_level\":54,\"_columnIndex\":11}";
    }
    engine::Random::Seed(3);
    engine::Engine& engine = runner->GetEngine();
    auto& report = engine.AddSystem(std::make_unique<game::RunReport>(engine));
    engine.AddSystem(std::make_unique<game::Autoplay>(engine, report, 0));
    runner->LoadScene("Game");
    auto* hud = engine.FindAnyOfType<game::HUDWindow>();
    ASSERT_NE(hud, nullptr);
    ASSERT_FLOAT_EQ(hud->LevelTime(), 300.0f);
    auto* cars = engine.FindObjectOfType<game::Cars>();
    ASSERT_NE(cars, nullptr);
    runner->Step();  // the built-in player taps play
    runner->Step(FramesPerSecond);

    int destroyed = 0;
    const int subscription = cars->CarDestroyed.Add([&destroyed](int32_t) { ++destroyed; });
    long allocations = 0;
    int firstFrame = -1;
    // The rest of the countdown but its last second, when the donation window comes.
    const int frames = 298 * FramesPerSecond;
    for (int frame = 0; frame < frames; ++frame) {
        const long before = alloc_counter::Count();
        runner->Step();
        const long made = alloc_counter::Count() - before;
        if (made != 0 && firstFrame < 0) firstFrame = frame;
        allocations += made;
    }
    cars->CarDestroyed.Remove(subscription);

    EXPECT_GT(destroyed, 150) << "the pool's 100 cars were not all used";
    EXPECT_TRUE(hud->InFinalSeconds()) << "the last seconds' red and ticks were not timed";
    EXPECT_EQ(allocations, 0) << "the first allocation came in frame " << firstFrame << " of "
                              << frames << " after the first second";
}

}  // namespace

namespace {

// A kill takes its explosion from the pool: the copy plays afresh where the car was, goes
// back when the burst is over, and the next kill plays the same copy again.
TEST_F(SteadyPlayTest, ExplosionsComeFromThePoolAndGoBack) {
    engine::Engine& engine = runner->GetEngine();
    runner->LoadScene("Game");  // the level is not started, so no kill takes a pooled copy
    runner->Step();
    auto* cars = engine.FindObjectOfType<game::Cars>();
    const auto* explosionAsset = engine.Resources().Load<engine::Template>("Templates/Explosion");
    ASSERT_TRUE(cars && explosionAsset);
    const engine::Template& explosion = *explosionAsset;

    std::vector<game::Explosion*> before;
    engine.FindObjectsOfType(before);
    cars->SpawnExplosion(explosion, {1.0f, 2.0f, 0.0f});
    std::vector<game::Explosion*> playing;
    engine.FindObjectsOfType(playing);
    ASSERT_EQ(playing.size(), before.size() + 1);
    game::Explosion* first = nullptr;
    for (game::Explosion* e : playing)
        if (std::find(before.begin(), before.end(), e) == before.end()) first = e;
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetTransform().Position().x, 1.0f);
    engine::GameObject* fireballObject = engine.Find("Fireball");
    auto* sprite =
        fireballObject ? fireballObject->GetComponent<engine::SpriteRenderer>() : nullptr;
    ASSERT_NE(sprite, nullptr);
    runner->StepSeconds(0.3f);
    EXPECT_LT(sprite->GetColor().a, 1.0f);  // fading
    ASSERT_NE(first->Scorch(), nullptr);
    EXPECT_GT(first->Scorch()->GetColor().a, 0.5f);  // the scorch mark stays a while
    runner->StepSeconds(first->Lifetime());
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());  // back in the pool, not destroyed
    runner->Step();

    cars->SpawnExplosion(explosion, {-3.0f, 0.5f, 0.0f});
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());  // the newest pooled copy is handed out again
    const glm::vec3 at = first->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, -3.0f);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f);  // a fresh burst, not the faded one
    EXPECT_LT(sprite->GetTransform().LocalScale().x, 1.0f);
    auto* particles = first->GetGameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->ParticleCount(), particles->GetSettings().burst);
}

}  // namespace
