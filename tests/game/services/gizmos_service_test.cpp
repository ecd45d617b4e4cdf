#include <gtest/gtest.h>

#include "game/services/gizmos_service.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

struct Drawer : IGizmos {
    explicit Drawer(const char* name, std::string& log) : name(name), log(log) {}
    void DrawGizmo() override { log += name; }
    const char* name;
    std::string& log;
};

class DrawerComponent : public engine::Component, public IGizmos {
public:
    std::string* log = nullptr;
    void DrawGizmo() override { *log += "C"; }
};

TEST(GizmosService, DrawsEveryRegistrationInOrder) {
    platform::HeadlessOptions options;
    options.resourcesRoot = SKYLOCK_FIXTURES_DIR "/services";
    platform::HeadlessRunner runner(options);
    engine::GameObject& scene = runner.GetEngine().CreateObject("Services");
    GizmosService& service = scene.AddComponent<GizmosService>();
    std::string log;
    service.OnDrawGizmos();
    EXPECT_EQ(log, "");

    Drawer a("a", log), b("b", log);
    service.AddGizmo(a);
    service.AddGizmo(b);
    service.AddGizmo(a);
    service.OnDrawGizmos();
    EXPECT_EQ(log, "aba");
    service.RemoveGizmo(a);
    service.RemoveGizmo(a);
    service.RemoveGizmo(a);  // nothing left to remove
    log.clear();
    service.OnDrawGizmos();
    EXPECT_EQ(log, "b");

    // A drawer that is a component stops drawing once it is destroyed.
    engine::GameObject& camera = runner.GetEngine().CreateObject("Camera");
    DrawerComponent& drawer = camera.AddComponent<DrawerComponent>();
    drawer.log = &log;
    service.AddGizmo(drawer);
    log.clear();
    service.OnDrawGizmos();
    EXPECT_EQ(log, "bC");
    runner.GetEngine().Destroy(camera);
    runner.Step();
    log.clear();
    service.OnDrawGizmos();
    EXPECT_EQ(log, "b");
}

}  // namespace
