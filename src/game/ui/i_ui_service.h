#pragma once

#include <vector>

#include "game/ui/ui_types.h"

namespace engine {
class Transform;
}

namespace game {

class WindowBase;

// Windows by type, and the bus of the game's events.
class IUIService {
public:
    virtual ~IUIService() = default;
    // The parent of every window the service creates.
    virtual engine::Transform* GameCanvas() const = 0;
    virtual void Initialize(engine::Transform* gameCanvas) = 0;
    virtual void CloseWindow(WindowBase* window, bool isSmooth) = 0;
    // Creates and/or opens a window of the type; null when refused.
    virtual WindowBase* OpenWindow(WindowType windowType, bool needCreate, bool isSmooth,
                                   bool needOpen) = 0;
    virtual void UnloadWindow(WindowType windowType) = 0;
    virtual std::vector<WindowBase*> LoadWindows() = 0;
    // Subscribes a listener for as long as the subscription lives (and the service does).
    virtual engine::Subscription AddListener(UIEventType type, UIListener listener) = 0;
    virtual void TriggerEvent(UIEventType type, Hashtable* param = nullptr) = 0;
    // The live window of the type, or null.
    virtual WindowBase* FindWindow(WindowType windowType) const = 0;
    // The window the keys speak to: of the open windows with a main button, the one
    // registered last (the one on top); null when there is none.
    virtual WindowBase* FocusedWindow() const = 0;
};

}  // namespace game
