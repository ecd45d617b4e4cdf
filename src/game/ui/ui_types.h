#pragma once

#include <functional>
#include <utility>

#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "game/util/enum_tools.h"
#include "game/util/hashtable.h"

namespace game {

// clang-format off
#define SKYLOCK_WINDOW_TYPES(X) \
    X(HUD, 0) \
    X(Options, 1) \
    X(Pause, 2) \
    X(CompleteWindow, 3) \
    X(TapToPlayWindow, 4) \
    X(DonatWindow, 5) \
    X(FailWindow, 6) \
    X(Pointer, 7)
// clang-format on
SKYLOCK_ENUM(WindowType, SKYLOCK_WINDOW_TYPES)

// The game's three events.
// clang-format off
#define SKYLOCK_UI_EVENT_TYPES(X) \
    X(CarRemovedAction, 0) \
    X(GameStartedAction, 1) \
    X(GameWinAction, 2)
// clang-format on
SKYLOCK_ENUM(UIEventType, SKYLOCK_UI_EVENT_TYPES)

// A listener gets the raiser's parameter table, or null.
using UIListener = std::function<void(Hashtable*)>;

// One event of the bus: its listeners in the order they were added. A listener added during a
// call waits for the next one; one removed during a call is not called after.
class UIEvent {
public:
    // Adds a listener for as long as the subscription lives.
    engine::Subscription AddListener(UIListener listener) {
        return _listeners.Subscribe(std::move(listener));
    }
    void Invoke(Hashtable* param) { _listeners.Invoke(param); }
    size_t ListenerCount() const { return _listeners.Count(); }

private:
    engine::Signal<Hashtable*> _listeners;
};

}  // namespace game
