#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/ui/ui_types.h"

namespace engine {
class Button;
}

namespace game {

class DataService;
class IUIService;
class UISettings;

enum class WindowState { Opened = 0, Closed = 1 };

// The base of every window. Opening and closing set the state, run the derived window's hook,
// then play the animation: a window opens by shrinking into place from EndValue times its
// size and closes by growing towards it (smooth), or jumps to scale 1 or 0 (instant). A closed
// window stays active, so its components keep running.
class WindowBase : public engine::Component {
public:
    static constexpr float EndValue = 1.7f;

    // Called by the window service right after instantiation, before Initialize.
    void Construct(DataService& dataService, IUIService& uiService);
    virtual void Initialize();
    virtual WindowType GetWindowType() const = 0;

    void OpenWindow(bool isSmooth);
    void CloseWindow(bool isSmooth);
    bool IsWindowOpened() const { return _windowState == WindowState::Opened; }
    bool IsWindowClosed() const { return _windowState == WindowState::Closed; }
    WindowState State() const { return _windowState; }
    // The button Enter or Space presses while this window has the keys (play, resume,
    // continue); nullptr for a window without one.
    virtual engine::Button* MainButton() const { return nullptr; }

protected:
    virtual void OnOpenedState() {}
    virtual void OnClosedState() {}
    void OpenAnimate(bool isSmooth);
    void CloseAnimate(bool isSmooth);

    IUIService* _uiService = nullptr;
    DataService* _dataService = nullptr;

private:
    friend class UIService;
    WindowState _windowState = WindowState::Opened;
    engine::Transform* _casedTransform = nullptr;
    float _openWindowDuration = 0.0f;
    float _closeWindowDuration = 0.0f;
    const UISettings* _uiSettings = nullptr;
};

}  // namespace game
