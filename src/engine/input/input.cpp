/*
 * Stores raw pointer and key events as they are queued and, once per frame, turns them into state
 * the game can poll and callbacks for the pointer sink. The queueing calls only check and store;
 * OnInput advances the frame number, then applies the stored events in order. Presses and releases
 * are kept as frame numbers, so nothing is reset between frames. The Input functions look up the
 * running engine's system on each call.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
constexpr size_t QueueCapacity = 256;

bool ValidKey(int code) {
    return code > 0 && code < KeyCodeLimit && IsKeyCode(code);
}
}  // namespace

InputSystem::InputSystem() {
    _queue.reserve(QueueCapacity);
    _draining.reserve(QueueCapacity);
}

void InputSystem::QueuePointerDown(int pointerId, glm::vec2 position) {
    Queue(RawKind::PointerDown, pointerId, position);
}
void InputSystem::QueuePointerMove(int pointerId, glm::vec2 position) {
    Queue(RawKind::PointerMove, pointerId, position);
}
void InputSystem::QueuePointerUp(int pointerId, glm::vec2 position) {
    Queue(RawKind::PointerUp, pointerId, position);
}
void InputSystem::QueueKeyDown(KeyCode key) {
    Queue(RawKind::KeyDown, static_cast<int>(key), {});
}
void InputSystem::QueueKeyUp(KeyCode key) {
    Queue(RawKind::KeyUp, static_cast<int>(key), {});
}
void InputSystem::QueueReleaseAll() {
    Queue(RawKind::ReleaseAll, 0, {});
}

// Codes are checked here because Apply uses them as array indices unchecked: pointer ids outside
// 0..15 and numbers that are no key are dropped silently. ReleaseAll passes with its unused code
// 0.
void InputSystem::Queue(RawKind kind, int code, glm::vec2 position) {
    const bool pointer =
        kind == RawKind::PointerDown || kind == RawKind::PointerMove || kind == RawKind::PointerUp;
    if (pointer && (code < 0 || code >= MaxPointers)) return;
    if ((kind == RawKind::KeyDown || kind == RawKind::KeyUp) && !ValidKey(code)) return;
    _queue.push_back({kind, code, position});
}

bool InputSystem::GetKey(KeyCode key) const {
    const int code = static_cast<int>(key);
    return code > 0 && code < KeyCodeLimit && _held[code];
}

bool InputSystem::IsPointerDown(int pointerId) const {
    return pointerId >= 0 && pointerId < MaxPointers && _pointers[pointerId].down;
}

// A key that went down in frame 7 has stamp 7, which matches until OnInput moves on to frame 8.
// Stamps and _frame both start at 0, so without the _frame > 0 test every key would seem pressed
// before the first frame.
bool InputSystem::Stamp(const std::array<int, KeyCodeLimit>& stamps, KeyCode key) const {
    const int code = static_cast<int>(key);
    return _frame > 0 && code > 0 && code < KeyCodeLimit && stamps[code] == _frame;
}

void InputSystem::OnInput() {
    ++_frame;
    // Called before the swap, so events the tap queues here are still applied in this frame.
    if (_tap) _tap->OnInputFrame();
    // Swapping keeps both buffers' capacity, and a sink that queues more input while it is
    // called adds to the next frame's queue instead of the one being walked.
    _draining.swap(_queue);
    for (RawEvent& e : _draining) {
        if (_tap) _tap->OnInputEvent(e);
        Apply(e);
    }
    // Must be empty before the next swap, or these events would return to the queue and be applied
    // again.
    _draining.clear();
}

void InputSystem::Apply(const RawEvent& e) {
    switch (e.kind) {
        case RawKind::PointerDown:
            PointerDown(e.code, e.position);
            break;
        case RawKind::PointerMove:
            PointerMove(e.code, e.position);
            break;
        case RawKind::PointerUp:
            PointerUp(e.code, e.position);
            break;
        case RawKind::KeyDown:
            SetKey(e.code, true);
            break;
        case RawKind::KeyUp:
            SetKey(e.code, false);
            break;
        case RawKind::ReleaseAll:
            // Each up is sent at the pointer's own last position, so it brings no drag with it.
            for (int id = 0; id < MaxPointers; ++id)
                if (_pointers[id].down) PointerUp(id, _pointers[id].position);
            for (int code = 0; code < KeyCodeLimit; ++code)
                if (_held[code]) SetKey(code, false);
            break;
    }
}

void InputSystem::PointerDown(int id, glm::vec2 position) {
    PointerState& p = _pointers[id];
    // A second down without an up (a lost event) keeps downs and ups paired for the sink.
    if (p.down) {
        PointerMove(id, position);
        return;
    }
    p.down = true;
    p.position = position;
    ++_touchCount;
    _pointerPosition = position;
    if (_sink) _sink->OnPointerDown({id, position, glm::vec2(0.0f)});
}

void InputSystem::PointerMove(int id, glm::vec2 position) {
    // Set even with no pointer down, so a hovering mouse moves PointerPosition without sending a
    // drag.
    _pointerPosition = position;
    PointerState& p = _pointers[id];
    if (!p.down || position == p.position) return;
    const glm::vec2 delta = position - p.position;
    p.position = position;
    if (_sink) _sink->OnPointerDrag({id, position, delta});
}

void InputSystem::PointerUp(int id, glm::vec2 position) {
    PointerState& p = _pointers[id];
    // An up can arrive after ReleaseAll has already let go; counting it again would make
    // _touchCount too low.
    if (!p.down) {
        _pointerPosition = position;
        return;
    }
    // Movement that arrived only with the up is still a drag, so drags add up to the whole move.
    PointerMove(id, position);
    // Cleared only after the move above, since PointerMove sends no drag for a pointer that is up.
    p.down = false;
    --_touchCount;
    if (_sink) _sink->OnPointerUp({id, position, glm::vec2(0.0f)});
}

// A press and release applied in one frame stamp both arrays: GetKeyDown and GetKeyUp then answer
// true while GetKey answers false.
void InputSystem::SetKey(int code, bool down) {
    if (_held[code] == down) return;  // auto-repeat, or an up without a down
    _held[code] = down;
    (down ? _downOn : _upOn)[code] = _frame;
}

namespace Input {

InputSystem* System() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr;
}

bool GetKeyDown(KeyCode key) {
    const InputSystem* s = System();
    return s && s->GetKeyDown(key);
}
bool GetKeyUp(KeyCode key) {
    const InputSystem* s = System();
    return s && s->GetKeyUp(key);
}
bool GetKey(KeyCode key) {
    const InputSystem* s = System();
    return s && s->GetKey(key);
}
int TouchCount() {
    const InputSystem* s = System();
    return s ? s->TouchCount() : 0;
}
bool IsPointerDown() {
    const InputSystem* s = System();
    return s && s->IsPointerDown();
}
glm::vec2 PointerPosition() {
    const InputSystem* s = System();
    return s ? s->PointerPosition() : glm::vec2(0.0f);
}

}  // namespace Input

}  // namespace engine
