// The scene's container: what the installers bind and how the game's scene is wired from it.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/container.h"
#include "engine/storage/data_folder.h"
#include "game/app/core.h"
#include "game/game.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/cars_mover.h"
#include "game/persistence/save_load_service.h"
#include "game/services/entity_pool_factory.h"
#include "game/services/gizmos_service.h"
#include "game/services/pool_service.h"
#include "game/settings/data_service.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/window_base.h"
#include "platform/headless/headless_runner.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class CompositionTest : public ::testing::Test {
protected:
    CompositionTest() : runner(Options()) {
        data = fs::temp_directory_path() / ("skylock-composition-" + std::to_string(::getpid()));
        fs::remove_all(data);
        engine::DataFolder::Set(data);
        InstallGame(runner.GetEngine());
        runner.LoadScene("Game");
    }
    ~CompositionTest() override { fs::remove_all(data); }
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_RESOURCES_DIR;
        return o;
    }
    engine::Container& C() { return *runner.GetEngine().SceneContainer(); }
    fs::path data;
    platform::HeadlessRunner runner;
};

TEST_F(CompositionTest, EveryUserOfAServiceHoldsTheSameSingleInstance) {
    engine::Engine& e = runner.GetEngine();
    IUIService& ui = C().Resolve<IUIService>();
    // Every window hangs under the canvas the level controller gave the one window service.
    auto* core = e.FindObjectOfType<Core>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(ui.GameCanvas(), core->UICanvas());
    std::vector<WindowBase*> windows;
    e.FindObjectsOfType(windows);
    ASSERT_GE(windows.size(), 3u);  // tap to play, pointer, HUD
    for (WindowBase* w : windows) EXPECT_EQ(w->GetTransform().Parent(), ui.GameCanvas());
    // One data service, one save store, one pool service per scene.
    EXPECT_EQ(&C().Resolve<DataService>(), &C().Resolve<DataService>());
    EXPECT_EQ(C().Resolve<DataService>().WorldSettings(),
              C().Resolve<DataService>().WorldSettings());
    EXPECT_EQ(&C().Resolve<ISaveLoadService>(), &C().Resolve<ISaveLoadService>());
    // The gizmo service is the scene's own component, with the camera and group mover in it.
    GizmosService& gizmos = C().Resolve<GizmosService>();
    EXPECT_EQ(&gizmos, e.FindObjectOfType<GizmosService>());
    EXPECT_EQ(gizmos.Count(), 2u);
}

TEST_F(CompositionTest, NothingAsksForThePooledFactorySoItIsNeverBuilt) {
    EXPECT_TRUE(C().IsBound<IEntityFactory>());
    EXPECT_FALSE(C().IsCreated<IEntityFactory>());
    // Its templates were never loaded either: no pool of theirs exists.
    auto& pools = static_cast<PoolService&>(C().Resolve<IPoolService>());
    for (const PoolInfo& p : pools.Pools()) EXPECT_NE(p.nameType, "Cryper");
    // The car pool is there, 100 copies, and the cars' explosions: all inactive before the
    // player taps play.
    ASSERT_EQ(pools.Pools().size(), 2u);
    EXPECT_EQ(pools.Pools()[0].pool.size(), 100u);
    EXPECT_EQ(pools.Pools()[1].nameType, "Explosion");
    EXPECT_EQ(pools.Pools()[1].pool.size(), static_cast<size_t>(Cars::ExplosionPoolSize));
    for (const PoolInfo& p : pools.Pools())
        for (const auto& copy : p.pool) EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(CompositionTest, EachSceneLoadBuildsItsServicesAnew) {
    engine::Handle<Core> oldCore(runner.GetEngine().FindObjectOfType<Core>());
    runner.GetEngine().Scenes().ReloadActiveScene();
    runner.Step();
    EXPECT_FALSE(oldCore);
    ASSERT_NE(runner.GetEngine().FindObjectOfType<Core>(), nullptr);
    // The new scene has its own container whose store finds the files the old one saved.
    EXPECT_FALSE(C().IsCreated<IEntityFactory>());
    EXPECT_TRUE(C().Resolve<ISaveLoadService>().IsSaveFileExist((data / "PlayerData").string()));
}

TEST(CompositionErrors, AComponentAskingForSomethingUnboundNamesBoth) {
    platform::HeadlessOptions o;
    o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/composition";
    platform::HeadlessRunner runner(o);
    InstallGame(runner.GetEngine());
    try {
        runner.LoadScene("Unbound");
        FAIL();
    } catch (const engine::InjectionError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("GravityBody"), std::string::npos) << m;
        EXPECT_NE(m.find("GravityAttractor"), std::string::npos) << m;
    }
}

}  // namespace
