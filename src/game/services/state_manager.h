#pragma once

#include <type_traits>
#include <utility>

namespace game {

// The state of a per-frame state machine with the flag that its entry action has run.
template <class T>
struct StatePair {
    T State{};
    bool IsEntered = false;

    friend bool operator==(const StatePair&, const StatePair&) = default;
};

// Per-frame state machines: each frame the owner calls EnterAction with the pair's flag and
// the current state's entry action, then does the state's work, which may ChangeState. The
// entry action thus runs once, on the first frame after each change.
namespace StateManager {
// Switches to `newState` and clears the entered flag, also when the state is the same.
template <class T>
void ChangeState(StatePair<T>& pair, T newState) {
    pair.State = newState;
    pair.IsEntered = false;
}

// Sets the flag; the first time (flag still false) it also runs `action` once.
template <class Action>
void EnterAction(bool& isEntered, Action&& action) {
    if (isEntered) return;
    isEntered = true;
    if constexpr (std::is_constructible_v<bool, Action&>) {
        if (!static_cast<bool>(action)) return;
    }
    std::forward<Action>(action)();
}
inline void EnterAction(bool& isEntered) {
    isEntered = true;
}
}  // namespace StateManager

}  // namespace game
