#include <array>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "platform/sdl/sdl_backends.h"

namespace platform::sdl {

namespace {

using engine::InputSystem;
using engine::KeyCode;

constexpr int MousePointer = 0;

// SDL finger ids are large and arbitrary; the engine's pointer ids are small. The mouse is
// pointer 0, fingers take the free ids after it while they touch the screen.
class FingerIds {
public:
    // The pointer id of a finger that just touched, or -1 when every id is taken.
    int Acquire(SDL_TouchID touch, SDL_FingerID finger) {
        if (const int id = Find(touch, finger); id >= 0) return id;
        for (int id = MousePointer + 1; id < InputSystem::MaxPointers; ++id) {
            if (!_slots[id].used) {
                _slots[id] = {true, touch, finger};
                return id;
            }
        }
        return -1;
    }
    int Find(SDL_TouchID touch, SDL_FingerID finger) const {
        for (int id = MousePointer + 1; id < InputSystem::MaxPointers; ++id)
            if (_slots[id].used && _slots[id].touch == touch && _slots[id].finger == finger)
                return id;
        return -1;
    }
    void Release(int id) { _slots[id].used = false; }
    void Clear() { _slots = {}; }

private:
    struct Slot {
        bool used = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
    };
    std::array<Slot, InputSystem::MaxPointers> _slots{};
};

FingerIds g_fingers;

// Mouse coordinates are in the window's units, which differ from the screen's pixels on a
// high-density display; with no such window (tests) they are taken as pixels. The game's
// screen is `area` of the window's `output` pixels.
glm::vec2 MouseToScreen(Uint32 windowId, int x, int y, glm::ivec2 output, const PixelRect& area) {
    float sx = 1.0f;
    float sy = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            sx = static_cast<float>(output.x) / static_cast<float>(w);
            sy = static_cast<float>(output.y) / static_cast<float>(h);
        }
    }
    // SDL counts rows from the top; the engine counts them from the bottom.
    return {
        static_cast<float>(x) * sx - static_cast<float>(area.x),
        static_cast<float>(area.h - 1) - (static_cast<float>(y) * sy - static_cast<float>(area.y))};
}

// Touch coordinates are fractions of the window, from its top-left corner.
glm::vec2 TouchToScreen(float x, float y, glm::ivec2 output, const PixelRect& area) {
    return {x * static_cast<float>(output.x) - static_cast<float>(area.x),
            static_cast<float>(area.h) -
                (y * static_cast<float>(output.y) - static_cast<float>(area.y))};
}

KeyCode ToKeyCode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>('a' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        default:
            return KeyCode::None;
    }
}

}  // namespace

bool HandleInputEvent(engine::Engine& engine, const SDL_Event& event, int screenWidth,
                      int screenHeight) {
    return HandleInputEvent(engine, event, {screenWidth, screenHeight},
                            {0, 0, screenWidth, screenHeight});
}

bool HandleInputEvent(engine::Engine& engine, const SDL_Event& event, glm::ivec2 output,
                      const PixelRect& area) {
    InputSystem* input = engine.GetSystem<InputSystem>();
    if (!input) return false;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch arrives as a finger event too; the finger event is the one we keep.
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            const glm::vec2 p =
                MouseToScreen(event.button.windowID, event.button.x, event.button.y, output, area);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input->QueuePointerDown(MousePointer, p);
            else
                input->QueuePointerUp(MousePointer, p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Without the button this only moves the pointer position; the input system
            // drags only a pointer that is down.
            input->QueuePointerMove(
                MousePointer,
                MouseToScreen(event.motion.windowID, event.motion.x, event.motion.y, output, area));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // SDL may turn mouse clicks into touches as well; the mouse events carry those.
            if (f.touchId == SDL_MOUSE_TOUCHID) return true;
            const glm::vec2 p = TouchToScreen(f.x, f.y, output, area);
            if (event.type == SDL_FINGERDOWN) {
                if (const int id = g_fingers.Acquire(f.touchId, f.fingerId); id >= 0)
                    input->QueuePointerDown(id, p);
            } else if (const int id = g_fingers.Find(f.touchId, f.fingerId); id >= 0) {
                if (event.type == SDL_FINGERMOTION) {
                    input->QueuePointerMove(id, p);
                } else {
                    input->QueuePointerUp(id, p);
                    g_fingers.Release(id);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) return true;
            if (event.type == SDL_KEYUP)
                input->QueueKeyUp(key);
            else if (!event.key.repeat)
                input->QueueKeyDown(key);
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Ups that happen while the window is not ours never arrive.
                    input->QueueReleaseAll();
                    g_fingers.Clear();
                    [[fallthrough]];
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The player is elsewhere (a browser reports a hidden page this way too).
                    engine.QueueApplicationPause();
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace platform::sdl
