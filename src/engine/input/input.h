#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer.h"

namespace engine {

// One raw event as a platform queued it: a pointer's down, move or up at a position in screen
// pixels from the bottom-left, a key's down or up, or every pointer and key let go.
struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        ReleaseAll
    };
    Kind kind;
    int code;  // pointer id or key code
    glm::vec2 position;
};

// Stands between the queue and the game (a recorder, a replay): told when a frame's input is
// about to be applied, while it may still queue more, then shown each event as it is applied;
// it may round the event's position, and the game reads the rounded one.
class IInputTap {
public:
    virtual ~IInputTap() = default;
    virtual void OnInputFrame() = 0;
    virtual void OnInputEvent(InputEvent& event) = 0;
};

// Keys and pointers. Backends (and a player that drives the game itself) queue raw events at
// any time; the first phase of the next frame turns them into state and pointer callbacks, in
// the order they were queued. Pointer ids run from 0 to MaxPointers - 1; others are ignored.
class InputSystem : public EngineSystem {
public:
    static constexpr int MaxPointers = 16;

    InputSystem();

    void QueuePointerDown(int pointerId, glm::vec2 position);
    void QueuePointerMove(int pointerId, glm::vec2 position);
    void QueuePointerUp(int pointerId, glm::vec2 position);
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    // Lets go of every pointer and key (the window lost focus, so their ups will not come).
    void QueueReleaseAll();

    // The tap that sees every frame's input (nullptr: none). It must outlive its setting.
    void SetTap(IInputTap* tap) { _tap = tap; }

    // Where pointer events go (the UI); nullptr drops them. The sink must outlive its setting.
    void SetPointerSink(IPointerSink* sink) { _sink = sink; }
    IPointerSink* PointerSink() const { return _sink; }

    // The key went down during this frame.
    bool GetKeyDown(KeyCode key) const { return Stamp(_downOn, key); }
    // The key went up during this frame.
    bool GetKeyUp(KeyCode key) const { return Stamp(_upOn, key); }
    // The key is held.
    bool GetKey(KeyCode key) const;
    // Pointers that are down (fingers on the screen, the mouse button).
    int TouchCount() const { return _touchCount; }
    bool IsPointerDown() const { return _touchCount > 0; }
    bool IsPointerDown(int pointerId) const;
    // Where the last pointer event happened, in screen pixels from the bottom-left.
    glm::vec2 PointerPosition() const { return _pointerPosition; }

    void OnInput() override;

private:
    using RawKind = InputEvent::Kind;
    using RawEvent = InputEvent;
    struct PointerState {
        bool down = false;
        glm::vec2 position{0.0f};  // at the last down or drag event
    };

    void Queue(RawKind kind, int code, glm::vec2 position);
    void Apply(const RawEvent& event);
    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position);
    void SetKey(int code, bool down);
    bool Stamp(const std::array<int, KeyCodeLimit>& stamps, KeyCode key) const;

    std::vector<RawEvent> _queue;
    std::vector<RawEvent> _draining;  // the queue being applied; new events wait for next frame
    std::array<PointerState, MaxPointers> _pointers{};
    std::array<bool, KeyCodeLimit> _held{};
    std::array<int, KeyCodeLimit> _downOn{};  // the input frame the key last went down in
    std::array<int, KeyCodeLimit> _upOn{};
    int _frame = 0;  // input frames run so far, from 1
    int _touchCount = 0;
    glm::vec2 _pointerPosition{0.0f};
    IPointerSink* _sink = nullptr;
    IInputTap* _tap = nullptr;
};

// Shorthands for the running engine's input; they answer "nothing pressed" without one.
namespace Input {
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool GetKey(KeyCode key);
int TouchCount();
bool IsPointerDown();
glm::vec2 PointerPosition();
// The running engine's input system, or nullptr.
InputSystem* System();
}  // namespace Input

}  // namespace engine
