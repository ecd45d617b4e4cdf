#include <gtest/gtest.h>

#include "engine/render/gizmos.h"
#include "game/services/gizmos_service.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

struct Drawer : IGizmos {
    explicit Drawer(const char* name, std::string& log) : name(name), log(log) {}
    void DrawGizmo() override {
        log += name;
        engine::Gizmos::DrawSphere({0, 0, 0}, 1.0f);
    }
    const char* name;
    std::string& log;
};

class DrawerComponent : public engine::Component, public IGizmos {
public:
    std::string* log = nullptr;
    void DrawGizmo() override { *log += "C"; }
};

// Each pass of the debug view, drawn the way the engine draws it.
class GizmosServiceTest : public ::testing::Test {
protected:
    GizmosServiceTest() : runner(platform::HeadlessOptions{}) { engine::Gizmos::SetEnabled(true); }
    ~GizmosServiceTest() override { engine::Gizmos::SetEnabled(false); }
    std::string Pass() {
        log.clear();
        runner.Step();
        return log;
    }
    platform::HeadlessRunner runner;
    std::string log;
};

TEST_F(GizmosServiceTest, DrawsEveryRegistrationInOrderEachPass) {
    GizmosService& service =
        runner.GetEngine().CreateObject("Services").AddComponent<GizmosService>();
    EXPECT_EQ(Pass(), "");
    EXPECT_TRUE(engine::Gizmos::Shapes().empty());

    Drawer a("a", log), b("b", log);
    service.AddGizmo(a);
    service.AddGizmo(b);
    service.AddGizmo(a);
    EXPECT_EQ(Pass(), "aba");
    EXPECT_EQ(engine::Gizmos::Shapes().size(), 3u);
    service.RemoveGizmo(a);
    service.RemoveGizmo(a);
    service.RemoveGizmo(a);  // nothing left to remove
    EXPECT_EQ(Pass(), "b");

    // A drawer that is a component stops drawing once it is destroyed.
    engine::GameObject& camera = runner.GetEngine().CreateObject("Camera");
    DrawerComponent& drawer = camera.AddComponent<DrawerComponent>();
    drawer.log = &log;
    service.AddGizmo(drawer);
    EXPECT_EQ(Pass(), "bC");
    runner.GetEngine().Destroy(camera);
    EXPECT_EQ(Pass(), "bC");  // destroyed at the end of that frame
    EXPECT_EQ(Pass(), "b");

    // With the debug view off nothing draws.
    engine::Gizmos::SetEnabled(false);
    EXPECT_EQ(Pass(), "");
}

}  // namespace
