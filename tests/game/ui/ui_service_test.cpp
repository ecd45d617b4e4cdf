/*
 * Checks the window service and the event bus behind it, mostly inside a headless engine running a
 * small scene. The fixture registers the test components, loads the scene, resolves the service
 * from the scene's container and gives it the canvas under which windows are created. Tests then
 * open, close and unload windows, stepping frames by hand where an animation or a destruction
 * needs time. Windows report their state changes to one shared log, so a test can compare the
 * exact order of calls. The bus is also tested alone, without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/container.h"
#include "engine/core/installer.h"
#include "engine/core/registry.h"
#include "game/game.h"
#include "game/services/asset_service.h"
#include "game/settings/data_service.h"
#include "game/ui/ui_service.h"
#include "game/ui/window_base.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

// Shared by all test windows because the service, not the test, creates them. The fixture's
// constructor empties it, so entries from one test can't reach the next.
std::vector<std::string> g_log;

class TestWindow : public WindowBase {
public:
    int windowType = 0;
    // Counts openings of this one window, while the log mixes all of them. A refused open must
    // leave it unchanged.
    int opened = 0;
    void ReadFields(engine::FieldReader& r) { r.Field("windowType", windowType); }
    WindowType GetWindowType() const override { return static_cast<WindowType>(windowType); }
    void Initialize() override {
        WindowBase::Initialize();
        g_log.push_back("Initialize " + GetGameObject().Name());
    }
    void OnOpenedState() override {
        ++opened;
        g_log.push_back("Opened " + GetGameObject().Name());
    }
    void OnClosedState() override { g_log.push_back("Closed " + GetGameObject().Name()); }
};

class TestUiInstaller : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::Container& c) override {
        c.Bind<AssetService>();
        c.Bind<DataService, DataService, AssetService>();
        // Interface first, then the implementation, then what it depends on. Tests downcast the
        // resolved interface to UIService, so binding another class here would make those casts
        // invalid.
        c.Bind<IUIService, UIService, AssetService, engine::Container, DataService>();
    }
};

class UIServiceTest : public ::testing::Test {
protected:
    UIServiceTest() : runner(Options()) {
        g_log.clear();
        InstallGame(runner.GetEngine());
        // Both types must be registered before the scene loads: nothing here adds them by hand, so
        // they can only come from the scene's data.
        runner.GetEngine().Types().Component<TestWindow>("TestWindow");
        runner.GetEngine().Types().Component<TestUiInstaller>("TestUiInstaller");
        runner.LoadScene("Windows");
        ui = &runner.GetEngine().SceneContainer()->Resolve<IUIService>();
        ui->Initialize(&runner.GetEngine().Find("Canvas")->GetTransform());
    }
    // Static because the constructor calls it to build the runner, before the other members are
    // initialised.
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/ui";
        // At 0.05 s a frame, the 0.25 s step used below is five frames' worth.
        o.frameTime = 0.05f;
        return o;
    }
    platform::HeadlessRunner runner;
    IUIService* ui = nullptr;
};

TEST_F(UIServiceTest, CreatingOpensWithTheAnimationWhateverIsSmoothSays) {
    // The flags after the type are create, smooth and open. Smooth is false here, yet the window
    // must still start enlarged and shrink.
    auto* hud = static_cast<TestWindow*>(ui->OpenWindow(WindowType::HUD, true, false, true));
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(&hud->GetTransform().Parent()->GetGameObject(), runner.GetEngine().Find("Canvas"));
    // A new window passes through the closed state before it opens, so Closed is logged even
    // though nobody closed it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Initialize HUD", "Closed HUD", "Opened HUD"}));
    // Shown at 1.7 times its size in the same frame, normal size after the open duration.
    EXPECT_FLOAT_EQ(hud->GetTransform().LocalScale().x, WindowBase::EndValue);
    runner.StepSeconds(0.25f);
    const float mid = hud->GetTransform().LocalScale().x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, WindowBase::EndValue);
    // 0.55 s have now passed in total, so the open duration must lie between 0.25 s and 0.55 s for
    // both checks to hold.
    runner.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(hud->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(hud->IsWindowOpened());
}

TEST_F(UIServiceTest, RefusalsReturnNullAndChangeNothing) {
    auto* hud = static_cast<TestWindow*>(ui->OpenWindow(WindowType::HUD, true, false, false));
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsWindowClosed());
    EXPECT_FLOAT_EQ(hud->GetTransform().LocalScale().x, 0.0f);  // hidden, still active
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->OpenWindow(WindowType::HUD, true, false, true), nullptr);     // already exists
    EXPECT_EQ(ui->OpenWindow(WindowType::Pause, false, true, true), nullptr);   // none to open
    EXPECT_EQ(ui->OpenWindow(WindowType::Options, true, true, true), nullptr);  // no template
    // The first open that succeeds: it reuses the closed window, so the count goes from 0 to 1 and
    // the refusals around it add nothing.
    EXPECT_EQ(ui->OpenWindow(WindowType::HUD, false, false, true), hud);
    EXPECT_EQ(hud->opened, 1);
    EXPECT_EQ(ui->OpenWindow(WindowType::HUD, false, true, true), nullptr);  // already open
    EXPECT_EQ(hud->opened, 1);
    ui->CloseWindow(hud, false);
    EXPECT_EQ(ui->OpenWindow(WindowType::HUD, false, true, true), hud);
    EXPECT_EQ(hud->opened, 2);
}

TEST_F(UIServiceTest, UnloadThenCreateMakesABrandNewWindowFromTheFirstTemplate) {
    WindowBase* first = ui->OpenWindow(WindowType::Pause, true, true, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "Pause");  // the first template of the type wins
    engine::Handle<WindowBase> weakFirst(first);
    ui->UnloadWindow(WindowType::Pause);
    // Unloading closes the window at once, but the object can still be read until the next step.
    // After that only the handle may be asked.
    EXPECT_TRUE(first->IsWindowClosed());
    runner.Step();
    EXPECT_FALSE(weakFirst);
    WindowBase* second = ui->OpenWindow(WindowType::Pause, true, true, true);
    ASSERT_NE(second, nullptr);
    // Asks the handle instead of comparing pointers, since the new window may occupy the old one's
    // memory.
    EXPECT_FALSE(weakFirst);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Initialize Pause"), 2);  // built anew
    ui->UnloadWindow(WindowType::Pause);
    ui->UnloadWindow(WindowType::Pause);  // nothing left: no effect
    EXPECT_TRUE(static_cast<UIService*>(ui)->LoadedWindows().empty());
}

TEST_F(UIServiceTest, LoadedTemplatesAreListedButNeverShownHiddenOrDestroyed) {
    std::vector<WindowBase*> templates = ui->LoadWindows();
    ASSERT_FALSE(templates.empty());
    WindowBase* hudTemplate = nullptr;
    for (WindowBase* w : templates)
        if (w->GetWindowType() == WindowType::HUD) hudTemplate = w;
    ASSERT_NE(hudTemplate, nullptr);
    engine::Handle<WindowBase> weakTemplate(hudTemplate);

    for (WindowBase* w : templates) ui->CloseWindow(w, true);
    // A template holds its type's place without counting as a window: there is none to open, and
    // creating one is refused as a duplicate.
    EXPECT_EQ(ui->OpenWindow(WindowType::HUD, false, true, true), nullptr);
    EXPECT_EQ(ui->OpenWindow(WindowType::HUD, true, true, true), nullptr);  // registered
    EXPECT_TRUE(g_log.empty());

    // Unloading forgets the template without destroying it; then a real window can be made.
    ui->UnloadWindow(WindowType::HUD);
    // Gives a pending destruction a frame to happen; without it the next check would pass even if
    // the template had been doomed.
    runner.Step();
    EXPECT_TRUE(weakTemplate);
    WindowBase* hud = ui->OpenWindow(WindowType::HUD, true, true, true);
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud, hudTemplate);
    EXPECT_TRUE(hud->IsWindowOpened());
}

TEST_F(UIServiceTest, EventsReachListenersInOrderAndNestedRaisesRunFirst) {
    auto* service = static_cast<UIService*>(ui);
    ui->TriggerEvent(UIEventType::GameWinAction);  // nobody subscribed: nothing, no entry
    EXPECT_FALSE(service->HasEvent(UIEventType::GameWinAction));
    std::vector<std::string> order;
    // The subscriptions are kept in variables because a discarded one would end its listener
    // immediately.
    const engine::Subscription camera =
        ui->AddListener(UIEventType::GameStartedAction, [&](Hashtable*) {
            order.push_back("camera");
            ui->TriggerEvent(UIEventType::GameWinAction);
        });
    const engine::Subscription mover =
        ui->AddListener(UIEventType::GameStartedAction,
                        [&](Hashtable* t) { order.push_back(t ? "mover with table" : "mover"); });
    engine::Subscription win =
        ui->AddListener(UIEventType::GameWinAction, [&](Hashtable*) { order.push_back("win"); });
    ui->TriggerEvent(UIEventType::GameStartedAction);
    // The camera listener raises the win event inside its own call, so "win" is recorded before
    // the mover gets its turn.
    EXPECT_EQ(order, (std::vector<std::string>{"camera", "win", "mover"}));
    win.Reset();
    order.clear();
    Hashtable table{{"DownedPlanesAmount", int32_t{6}}};
    ui->TriggerEvent(UIEventType::GameStartedAction, &table);
    EXPECT_EQ(order, (std::vector<std::string>{"camera", "mover with table"}));
}

// A listener lasts as long as its subscription: one dropped, moved over or reset is not
// called again; one added during a call waits for the next; one removed during a call is
// skipped; a subscription that outlives the bus ends quietly.
TEST(UIEventTest, SubscriptionsBoundTheirListeners) {
    std::vector<std::string> calls;
    // Declared outside the block so that they outlive the bus, and before the listeners that
    // capture them by reference.
    engine::Subscription late, second, outlived;
    {
        UIEvent event;
        engine::Subscription first = event.AddListener([&](Hashtable*) {
            calls.push_back("first");
            // Without this check the second call would subscribe again and replace the listener
            // just added.
            if (!late.Active())
                late = event.AddListener([&](Hashtable*) { calls.push_back("late"); });
            second.Reset();
        });
        second = event.AddListener([&](Hashtable*) { calls.push_back("second"); });
        event.Invoke(nullptr);
        EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
        // The two are "first" and "late": the new one is already counted though not yet called,
        // and "second" is gone.
        EXPECT_EQ(event.ListenerCount(), 2u);
        calls.clear();
        event.Invoke(nullptr);
        EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
        calls.clear();
        engine::Subscription moved = std::move(first);
        EXPECT_FALSE(first.Active());
        // Assigning over a live subscription ends its listener, here "first". The replacement
        // joins behind "late", which gives the order checked below.
        moved = event.AddListener([&](Hashtable*) { calls.push_back("replacement"); });
        {
            const engine::Subscription dropped =
                event.AddListener([&](Hashtable*) { calls.push_back("dropped"); });
        }
        event.Invoke(nullptr);
        EXPECT_EQ(calls, (std::vector<std::string>{"late", "replacement"}));
        outlived = std::move(moved);
        EXPECT_TRUE(outlived.Active());
    }
    // The bus died with the block, so a subscription that was active a moment ago reports
    // inactive, and resetting it must do no harm.
    EXPECT_FALSE(outlived.Active());
    outlived.Reset();
    late.Reset();
}

TEST_F(UIServiceTest, InstantOpenRestoresExactlyUnitScaleAfterASmoothClose) {
    WindowBase* hud = ui->OpenWindow(WindowType::HUD, true, false, true);
    runner.StepSeconds(0.6f);
    // A smooth close grows the window and then drops it to zero, so the scale rises before it
    // vanishes.
    hud->CloseWindow(true);
    runner.StepSeconds(0.1f);
    EXPECT_GT(hud->GetTransform().LocalScale().x, 1.0f);  // growing towards 1.7
    runner.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(hud->GetTransform().LocalScale().x, 0.0f);  // hidden at the end
    hud->OpenWindow(false);
    // Compared exactly and without stepping a frame: an instant open must set the scale itself,
    // leaving no remainder of the animation.
    EXPECT_EQ(hud->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(hud->IsWindowOpened() && hud->IsWindowClosed());
}

}  // namespace
