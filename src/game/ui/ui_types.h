#pragma once

#include <functional>
#include <memory>
#include <vector>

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

// One event of the bus: its listeners in the order they were added.
class UIEvent {
public:
    // Adds a listener; the id removes it.
    int AddListener(UIListener listener);
    void RemoveListener(int id);
    // Calls every listener in order. Listeners added during the call wait for the next one.
    void Invoke(Hashtable* param);
    size_t ListenerCount() const;

private:
    struct Entry {
        int id;
        UIListener listener;
    };
    // Shared so that a call holds its listener alive through removals and additions made by
    // the listener itself, without copying the callable.
    std::vector<std::shared_ptr<const Entry>> _listeners;
    int _nextId = 0;
};

}  // namespace game
