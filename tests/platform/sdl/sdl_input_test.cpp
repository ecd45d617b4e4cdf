/*
 * Feeds hand-made SDL events to platform::sdl::HandleInputEvent on a headless engine and checks
 * what the engine's input, pointer sink and pause hook make of them. Small builders fill in the
 * event fields each kind needs; the fixture sends a batch and then steps the engine once, so the
 * batch belongs to one frame. Sink turns pointer calls into short strings, which lets a test
 * compare the whole order of downs, drags and ups at once. Without SKYLOCK_HAS_SDL nothing here is
 * built.
 */
#ifdef SKYLOCK_HAS_SDL

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_backends.h"

using namespace engine;

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

class Sink : public IPointerSink {
public:
    std::vector<std::string> log;
    void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Add("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e); }

private:
    void Add(const char* kind, const PointerEvent& e) {
        // The casts drop the fraction, so expected strings hold whole pixels. The log is never
        // cleared, so a later comparison in the same test lists the earlier entries too.
        log.push_back(std::string(kind) + " " + std::to_string(e.pointerId) + " (" +
                      std::to_string(static_cast<int>(e.position.x)) + "," +
                      std::to_string(static_cast<int>(e.position.y)) + ")");
    }
};

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike the
// mouse's pixels. The default touch id just has to differ from SDL_MOUSE_TOUCHID, which marks
// touches made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest()
        : runner(platform::HeadlessOptions{}), input(*runner.GetEngine().GetSystem<InputSystem>()) {
        input.SetPointerSink(&sink);
    }
    void Send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            platform::sdl::HandleInputEvent(runner.GetEngine(), e, Width, Height);
        runner.Step();
    }
    // Declared before input, because members are built in this order and input is looked up in the
    // runner's engine.
    platform::HeadlessRunner runner;
    InputSystem& input;
    Sink sink;
};

TEST_F(SdlInputTest, MouseIsPointerZeroWithRowsCountedFromTheBottom) {
    Send({MouseMotion(5, 5),  // hovering: no drag
          MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0), MouseMotion(20, 100),
          MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONUP, 20, Height - 1)});
    // Rows flip as 960 - 1 - y, so y = 0 becomes 959 and y = 100 becomes 859. A release at a new
    // place gives a drag there before its up, and the right button leaves no entry.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"down 0 (10,959)", "drag 0 (20,859)",
                                                  "drag 0 (20,0)", "up 0 (20,0)"}));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, InALandscapeWindowPositionsCountFromTheGamesOwnCorner) {
    // A 1280x720 window shows the game as a 405x720 column from x = 437.
    const glm::ivec2 window{1280, 720};
    const platform::sdl::PixelRect area = platform::sdl::PortraitArea(window.x, window.y);
    // Send passes the fixed 540x960, so these events go straight to the overload taking a window
    // and an area. Finger fractions span the whole window, not the column: 0.5 * 1280 = 640, less
    // 437 gives 203.
    for (const SDL_Event& e :
         {MouseButton(SDL_MOUSEBUTTONDOWN, 437, 719), MouseMotion(437 + 404, 0),
          MouseButton(SDL_MOUSEBUTTONUP, 437 + 404, 0), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)})
        platform::sdl::HandleInputEvent(runner.GetEngine(), e, window, area);
    runner.Step();
    EXPECT_EQ(sink.log,
              (std::vector<std::string>{"down 0 (0,0)", "drag 0 (404,719)", "up 0 (404,719)",
                                        "down 1 (203,360)", "up 1 (203,360)"}));
}

TEST_F(SdlInputTest, EachTouchIsHandledOnceAndFingersGetSmallIds) {
    // Too large for 32 bits, yet the sink must see this finger as pointer 1 and the next as 2,
    // since 0 is the mouse.
    const SDL_FingerID first = 123456789012LL;
    const SDL_FingerID second = 42;
    Send({Finger(SDL_FINGERDOWN, first, 0.5f, 0.25f),
          // SDL's mouse copy of the same touch
          MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseMotion(280, 240, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, second, 0.0f, 1.0f),
          Finger(SDL_FINGERMOTION, first, 0.5f, 0.5f)});
    EXPECT_EQ(input.TouchCount(), 2);
    Send({Finger(SDL_FINGERUP, first, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          // a touch SDL made from the mouse is the mouse's already
          Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
          Finger(SDL_FINGERDOWN, 99, 1.0f, 0.0f),       // takes the id the first finger left
          Finger(SDL_FINGERMOTION, 555, 0.2f, 0.2f)});  // a finger never seen going down
    EXPECT_EQ(sink.log,
              (std::vector<std::string>{"down 1 (270,720)", "down 2 (0,0)", "drag 1 (270,480)",
                                        "up 1 (270,480)", "down 1 (540,960)"}));
    EXPECT_EQ(input.TouchCount(), 2);
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Two fingers are still held here, second and 99, and losing focus must let go of both without
    // a finger-up event.
    Send({focusLost});
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, MoreFingersThanPointerIdsAreIgnoredSafely) {
    for (SDL_FingerID f = 0; f < 40; ++f) Send({Finger(SDL_FINGERDOWN, 1000 + f, 0.5f, 0.5f)});
    // One id is kept for the mouse, which leaves MaxPointers - 1 for fingers. The releases below
    // include fingers that never got an id, and these must not upset the count.
    EXPECT_EQ(input.TouchCount(), InputSystem::MaxPointers - 1);
    for (SDL_FingerID f = 0; f < 40; ++f) Send({Finger(SDL_FINGERUP, 1000 + f, 0.5f, 0.5f)});
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, KeysBecomeEngineKeysAndAutoRepeatIsNotAPress) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    const Case cases[] = {{SDLK_r, KeyCode::R},
                          {SDLK_t, KeyCode::T},
                          {SDLK_5, KeyCode::Digit5},
                          {SDLK_F1, KeyCode::F1},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_KP_ENTER, KeyCode::Enter},
                          {SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_LEFT, KeyCode::Left},
                          {SDLK_BACKSPACE, KeyCode::Backspace}};
    for (const Case& c : cases) {
        Send({Key(SDL_KEYDOWN, c.sym)});
        EXPECT_TRUE(input.GetKeyDown(c.key)) << c.sym;
        // Each Send is one frame: GetKeyDown holds for the frame of the press, and a repeat keeps
        // GetKey true without reporting another press.
        Send({Key(SDL_KEYDOWN, c.sym, 1)});
        EXPECT_FALSE(input.GetKeyDown(c.key)) << c.sym;
        EXPECT_TRUE(input.GetKey(c.key)) << c.sym;
        Send({Key(SDL_KEYUP, c.sym)});
        EXPECT_FALSE(input.GetKey(c.key)) << c.sym;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A false result stands for the request to quit; an ordinary key press returns true.
    EXPECT_FALSE(platform::sdl::HandleInputEvent(runner.GetEngine(), quit, Width, Height));
    EXPECT_TRUE(platform::sdl::HandleInputEvent(runner.GetEngine(), Key(SDL_KEYDOWN, SDLK_LSHIFT),
                                                Width, Height));
}

// Counts the application pauses the engine hands out.
class PauseProbe : public Component {
public:
    int heard = 0;
    void OnApplicationPause() override { ++heard; }
};

TEST_F(SdlInputTest, LosingFocusHidingOrMinimisingTheWindowPausesTheApplicationOnce) {
    PauseProbe& probe = runner.GetEngine().CreateObject("probe").AddComponent<PauseProbe>();
    struct Case {
        Uint8 windowEvent;
        int heard;
    };
    const Case cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, 1}, {SDL_WINDOWEVENT_HIDDEN, 1},
                          {SDL_WINDOWEVENT_MINIMIZED, 1},  {SDL_WINDOWEVENT_FOCUS_GAINED, 0},
                          {SDL_WINDOWEVENT_SHOWN, 0},      {SDL_WINDOWEVENT_RESTORED, 0},
                          {SDL_WINDOWEVENT_RESIZED, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.windowEvent));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.windowEvent;
        probe.heard = 0;
        Send({e});
        // The second step shows that the pause is not handed out again a frame later. The first
        // three cases come with no focus gained between them, and each still expects a pause of
        // its own.
        runner.Step();
        EXPECT_EQ(probe.heard, c.heard);
    }
    // A page hidden as the window goes out of focus is one pause, not two.
    SDL_Event lost{}, hidden{};
    lost.type = hidden.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    probe.heard = 0;
    Send({lost, hidden});
    EXPECT_EQ(probe.heard, 1);
}

}  // namespace

#endif
