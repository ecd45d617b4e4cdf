// The real game at the edges of what the engine takes: long frame hitches, more fingers than
// the engine tracks, several buttons pressed in one frame, and a window squeezed to one pixel.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/modules.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/screen.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/game.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/persistence/save_manager.h"
#include "game/ui/ui_service.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/pause_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/sdl/sdl_app.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;

namespace {

// The element's own object must carry a RectTransform, because the looked-up pointer is
// dereferenced without a check.
glm::vec2 CentreOf(const engine::Component& element) {
    return element.GetGameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
}

// Press and release go into separate steps, so the game sees the finger down for one step before
// it lifts. The position is read again for the release, which therefore follows an element that
// moved during the step in between.
void Tap(LevelRun& run, const engine::Component& element) {
    run.Input().QueuePointerDown(0, CentreOf(element));
    run.Runner().Step();
    run.Input().QueuePointerUp(0, CentreOf(element));
    run.Runner().Step();
}

// A level under way: the start window tapped away, the HUD counting down.
void StartLevel(LevelRun& run) {
    run.Runner().StepSeconds(0.5f);
    Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
    run.Runner().StepSeconds(0.5f);
}

// Walks depth first, a parent before its children, and appends to `out` without clearing it, so
// one vector can gather the buttons of several windows. The order matters to callers that pick a
// button by index.
void Collect(engine::Transform& t, std::vector<engine::Button*>& out) {
    if (auto* b = t.GetGameObject().GetComponent<engine::Button>()) out.push_back(b);
    for (engine::Transform* child : t.Children()) Collect(*child, out);
}

TEST(EngineLimits, AHitchOfSecondsRunsAtMostEightStepsAndKeepsTheCountdownInStep) {
    // The same level played in smooth frames and in hitches of whole seconds: the countdown
    // shows the same at the same game time.
    const auto countdown = [](const std::function<void(LevelRun&)>& advance) {
        // Each call plays a run of its own, so the two results can differ only through the way
        // `advance` passes the time.
        LevelRun run(support::RealGame());
        StartLevel(run);
        advance(run);
        HUDWindow& hud = run.Get<HUDWindow>();
        return std::make_pair(hud.TimerLabel()->Text(), hud.TimerImage()->GetFillAmount());
    };
    // 60 * 12 is 720 steps, twelve seconds at 60 steps a second: the same game time as the four
    // hitches of 3 seconds below.
    const auto smooth = countdown([](LevelRun& run) { run.Runner().Step(60 * 12); });
    std::vector<int> steps;
    const auto hitched = countdown([&steps](LevelRun& run) {
        for (int i = 0; i < 4; ++i) {
            run.Runner().StepFrame(3.0f);
            steps.push_back(run.Engine().Time().fixedStepsThisFrame);
        }
    });
    // Four hitches give only 32 fixed steps for twelve seconds, so the countdown can match the
    // smooth run only if it follows the frame's time and not the number of fixed steps.
    EXPECT_EQ(steps, (std::vector<int>{8, 8, 8, 8}));
    EXPECT_EQ(hitched.first, smooth.first);
    // The text must match exactly, but the fill is a float reached through 720 small advances in
    // one run and four large ones in the other, so a rounding difference is allowed.
    EXPECT_NEAR(hitched.second, smooth.second, 1e-3f);

    // After a hitch the cars' colliders are where the cars are: the crosshair's ray finds them.
    LevelRun run(support::RealGame());
    StartLevel(run);
    run.Runner().StepFrame(5.0f);
    const std::vector<Car*> column = support::Column(run.Get<Cars>());
    // With no cars the loop below would check nothing and still pass.
    ASSERT_FALSE(column.empty());
    for (Car* car : column) {
        const glm::vec2 at(car->GetTransform().Position());
        // The ray has no direction and no length, so it asks only what lies at the car's own
        // position. A collider left behind where the car was before the hitch would be missed.
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(at, {0.0f, 0.0f}, 0.0f);
        ASSERT_TRUE(hit);
        const Car* found = nullptr;
        // The collider may sit on a child of the car, so the search climbs from the collider's
        // object through its parents to the nearest Car. It leaves null when there is none, which
        // fails the comparison below.
        for (engine::Transform* t = &hit.collider->GetTransform(); t && !found; t = t->Parent())
            found = t->GetGameObject().GetComponent<Car>();
        EXPECT_EQ(found, car);
    }

    // A hitch longer than the whole level ends it exactly once.
    const int before = run.Player().Level();
    // The second huge frame and the 30 steps after it give a level that has already ended the
    // chance to end again; a second ending would make the level before + 2.
    run.Runner().StepFrame(1000.0f);
    run.Runner().StepFrame(1000.0f);
    run.Runner().Step(30);
    EXPECT_EQ(run.Player().Level(), before + 1);
    EXPECT_TRUE(run.Get<DonatWindow>().IsWindowOpened());
}

TEST(EngineLimits, TwentyFingersAtOnceAreTakenUpToTheEnginesLimitAndAllLetGo) {
    LevelRun run(support::RealGame());
    StartLevel(run);
    engine::InputSystem& input = run.Input();
    // Spreads the fingers so that no two share a point: finger 0 starts at (20, 200) and finger 19
    // at (438, 770). The shift moves them all sideways together.
    const auto finger = [](int id, float shift) {
        return glm::vec2(20.0f + id * 22.0f + shift, 200.0f + id * 30.0f);
    };
    // All twenty presses are queued before a single step, so the limit is met within one frame.
    for (int id = 0; id < 20; ++id) input.QueuePointerDown(id, finger(id, 0));
    run.Runner().Step();
    EXPECT_EQ(input.TouchCount(), engine::InputSystem::MaxPointers);
    for (int frame = 1; frame <= 30; ++frame) {
        // Moves are sent for all twenty ids, including those beyond the limit whose press was not
        // taken.
        for (int id = 0; id < 20; ++id) input.QueuePointerMove(id, finger(id, frame * 3.0f));
        run.Runner().Step();
    }
    // The releases are at shift 90, where the last move (30 frames of 3) left each finger. The
    // count of 0 afterwards shows that no finger stayed held.
    for (int id = 0; id < 20; ++id) input.QueuePointerUp(id, finger(id, 90.0f));
    run.Runner().Step();
    EXPECT_EQ(input.TouchCount(), 0);
    // One finger still plays: a drag moves the view.
    const glm::vec2 before = run.Get<CameraMover>().CursorPosition();
    // Id 3 was used and released above, so this also shows that an id can be taken again. Press
    // and move arrive in the same step.
    input.QueuePointerDown(3, {270, 400});
    input.QueuePointerMove(3, {200, 300});
    run.Runner().Step();
    input.QueuePointerUp(3, {200, 300});
    run.Runner().Step();
    EXPECT_NE(run.Get<CameraMover>().CursorPosition(), before);
}

TEST(EngineLimits, EveryButtonOfTheOpenWindowsPressedInOneFrameLeavesOneOfEachWindow) {
    LevelRun run(support::RealGame());
    StartLevel(run);
    // The HUD's options button opens the pause window; then every button on screen at once.
    std::vector<engine::Button*> hud;
    Collect(run.Get<HUDWindow>().GetTransform(), hud);
    ASSERT_FALSE(hud.empty());
    // Relies on the options button being the first one Collect meets in the HUD; the check that
    // the pause window opened fails if that order changes.
    Tap(run, *hud[0]);
    run.Runner().StepSeconds(0.6f);
    auto* pause = run.Engine().FindObjectOfType<PauseWindow>();
    ASSERT_TRUE(pause && pause->IsWindowOpened());
    std::vector<engine::Button*> all;
    for (WindowBase* w : static_cast<UIService&>(run.UI()).LoadedWindows())
        if (w->IsWindowOpened()) Collect(w->GetTransform(), all);
    ASSERT_GE(all.size(), 3u);
    // The index serves as the finger's id, so each button gets a finger of its own, and the
    // release loop must use the same numbering.
    for (size_t i = 0; i < all.size(); ++i)
        run.Input().QueuePointerDown(static_cast<int>(i), CentreOf(*all[i]));
    run.Runner().Step();
    for (size_t i = 0; i < all.size(); ++i)
        run.Input().QueuePointerUp(static_cast<int>(i), CentreOf(*all[i]));
    run.Runner().Step();
    run.Runner().StepSeconds(1.0f);
    // Counts every loaded window, open or not, so a second copy that is loaded but closed is found
    // too.
    std::map<WindowType, int> windows;
    for (WindowBase* w : static_cast<UIService&>(run.UI()).LoadedWindows())
        ++windows[w->GetWindowType()];
    ASSERT_FALSE(windows.empty());
    // Looked up afresh, since the window may have been destroyed after closing; no window and a
    // closed one both count as gone.
    pause = run.Engine().FindObjectOfType<PauseWindow>();
    // Without this check the test would also pass if the presses had been ignored, for then
    // nothing could have been opened twice.
    EXPECT_FALSE(pause && pause->IsWindowOpened()) << "the presses were not taken";
    for (auto& [type, count] : windows) EXPECT_EQ(count, 1) << static_cast<int>(type);
    run.Runner().StepSeconds(2.0f);  // and the game goes on
}

TEST(EngineLimits, AWindowSqueezedToOnePixelAndBackKeepsPlaying) {
    storagetest::ScratchFolder data;
    // The data folder is set before the engine and the game are made, so that they start with the
    // scratch folder in place.
    engine::DataFolder::Set(data.Path());
    SaveManager::Reset();
    engine::EngineConfig config;
    config.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    engine::Engine engine(config);
    engine::InstallEngineModules(engine);
    InstallGame(engine);
    platform::sdl::WindowOptions window;
    window.onOpened = [&engine] { engine.Scenes().LoadSceneNow("Game"); };
    window.width = 540;
    window.height = 960;
    int frame = 0;
    glm::ivec2 squeezed{0, 0};
    glm::ivec2 seen{0, 0};  // the screen as the game saw it while squeezed
    glm::vec2 cursor{0.0f};
    // The stop question doubles as a script run by frame number: shrink at 30, measure at 40,
    // restore at 90, stop at 150. The ten frames before measuring let the new size reach the game.
    window.shouldStop = [&] {
        // SDL numbers windows upwards from 1 within a process, so id 1 is missing if an earlier
        // window took it and has closed; the focused window is then used.
        SDL_Window* w = SDL_GetWindowFromID(1);
        if (!w) w = SDL_GetKeyboardFocus();
        if (frame == 30 && w) SDL_SetWindowSize(w, 1, 1);
        if (frame == 40 && w) {
            SDL_GetWindowSize(w, &squeezed.x, &squeezed.y);
            seen = {engine::Screen::Width(), engine::Screen::Height()};
            if (auto* camera = engine.FindObjectOfType<CameraMover>())
                cursor = camera->CursorPosition();
        }
        if (frame == 90 && w) SDL_SetWindowSize(w, 540, 960);
        // The count goes up before it is compared, so the 150th call stops the loop with `frame`
        // at exactly 150; a loop that ended early would leave it lower.
        return ++frame >= 150;
    };
    EXPECT_EQ(platform::sdl::RunWindowed(engine, window), 0);
    SaveManager::Reset();
    EXPECT_EQ(frame, 150);
    // Both sizes start at (0, 0), so this also fails if no window was found or frame 40 was not
    // reached.
    EXPECT_EQ(squeezed, glm::ivec2(1, 1));
    EXPECT_EQ(seen, glm::ivec2(1, 1));
    EXPECT_TRUE(std::isfinite(cursor.x) && std::isfinite(cursor.y));
}

}  // namespace
