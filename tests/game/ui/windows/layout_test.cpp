/*
 * Loads the real Game scene at a given screen size, brings up six window types in turn, and
 * measures their active buttons in screen pixels. The screen size comes in as the test parameter,
 * while the scene and its windows come from the shared fixture. Windows stay loaded between types,
 * so one pass must clear away the last before it measures.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_system.h"
#include "game/ui/windows/complete_window.h"
#include "game/ui/windows/fail_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/headless/headless_backends.h"
#include "support/game_scene.h"

using namespace game;
using namespace support;

namespace {

struct ScreenCase {
    int width, height;
};

// Every window on phones and tablets of several shapes: each button lies on the screen and a
// tap at its middle reaches it, not something drawn over it.
class WindowLayout : public GameScene, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WindowLayout, EveryButtonIsOnTheScreenAndTakesTapsAtItsMiddle) {
    const ScreenCase screen = GetParam();
    // Set before the scene loads, so its windows are laid out for this size from the start.
    platform::SetHeadlessScreenSize(E(), screen.width, screen.height);
    Start();
    const WindowType types[] = {WindowType::TapToPlayWindow, WindowType::HUD,
                                WindowType::Pause,           WindowType::CompleteWindow,
                                WindowType::FailWindow,      WindowType::DonatWindow};
    for (WindowType type : types) {
        SCOPED_TRACE(std::string(EnumTools::GetName(type)));
        // A window still open from the previous type could lie over the buttons and take the hit
        // test below.
        for (WindowBase* w : Ui().LoadedWindows())
            if (w->GetWindowType() != WindowType::Pointer) Ui().CloseWindow(w, false);
        WindowBase* window = Window(type);
        if (window)
            Ui().OpenWindow(type, false, false, true);
        else
            window = Ui().OpenWindow(type, true, false, true);
        ASSERT_NE(window, nullptr);
        Play(0.5f);
        std::vector<engine::Button*> buttons;
        window->GetGameObject().GetComponentsInChildren(buttons);
        // Without this, a window with no buttons would pass with nothing checked.
        ASSERT_FALSE(buttons.empty());
        for (engine::Button* b : buttons) {
            SCOPED_TRACE(b->GetGameObject().Name());
            if (!b->GetGameObject().ActiveInHierarchy())
                continue;  // a panel not shown, or Save replay where saving is not offered
            glm::vec2 corners[4];
            b->GetGameObject().GetComponent<engine::RectTransform>()->ScreenCorners(corners);
            for (glm::vec2 c : corners) {
                EXPECT_GE(c.x, 0.0f);
                EXPECT_GE(c.y, 0.0f);
                EXPECT_LE(c.x, static_cast<float>(screen.width));
                EXPECT_LE(c.y, static_cast<float>(screen.height));
            }
            // Corners 0 and 2 are diagonal opposites, so their mean is the centre.
            const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
            EXPECT_EQ(E().GetSystem<engine::UiSystem>()->HandlerAt(middle),
                      static_cast<engine::IPointerHandler*>(b));
            // Big enough for a thumb, in pixels of the 1080 x 1920 reference screen.
            const float scale = E().FindObjectOfType<engine::Canvas>()->ScaleFactor();
            // Dividing by the canvas scale undoes the screen size: at 540 x 960 the scale is 0.5,
            // so a side of 79.5 screen pixels just passes.
            EXPECT_GE(glm::distance(corners[0], corners[3]) / scale, 159.0f);
        }
    }
}

// Three sizes share the 9:16 shape and differ in scale; 1080 x 2400 is narrower and 768 x 1024
// wider.
INSTANTIATE_TEST_SUITE_P(Screens, WindowLayout,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 2400},
                                           ScreenCase{768, 1024}, ScreenCase{720, 1280},
                                           ScreenCase{1080, 1920}));

}  // namespace
