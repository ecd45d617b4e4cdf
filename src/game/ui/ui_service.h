#pragma once

#include <map>
#include <vector>

#include "engine/core/object.h"
#include "game/ui/i_ui_service.h"

namespace engine {
class Container;
class GameObject;
}  // namespace engine

namespace game {

class AssetService;
class DataService;

// The scene's window manager and event bus. A window type is created at most once while a
// live window of it is registered; creation parents it under the game canvas, injects it
// through the container, closes it at once and, if asked, opens it with its animation.
class UIService : public IUIService {
public:
    UIService(AssetService& assetService, engine::Container& diContainer, DataService& dataService);

    engine::Transform* GameCanvas() const override;
    void Initialize(engine::Transform* gameCanvas) override;
    void CloseWindow(WindowBase* window, bool isSmooth) override;
    WindowBase* OpenWindow(WindowType windowType, bool needCreate, bool isSmooth,
                           bool needOpen) override;
    void UnloadWindow(WindowType windowType) override;
    std::vector<WindowBase*> LoadWindows() override;
    engine::Subscription AddListener(UIEventType type, UIListener listener) override;
    void TriggerEvent(UIEventType type, Hashtable* param = nullptr) override;
    WindowBase* FindWindow(WindowType windowType) const override { return FindLoaded(windowType); }
    WindowBase* FocusedWindow() const override;

    // The registered windows that still exist, in order of registration.
    std::vector<WindowBase*> LoadedWindows() const;
    bool HasEvent(UIEventType type) const { return _eventDictionary.contains(type); }

private:
    WindowBase* FindLoaded(WindowType windowType) const;

    std::vector<engine::Handle<WindowBase>> _loadedWindows;
    AssetService& _assetService;
    engine::Container& _diContainer;
    DataService& _dataService;
    engine::Handle<engine::GameObject> _gameCanvas;  // the scene's, not the service's
    std::map<UIEventType, UIEvent> _eventDictionary;
};

}  // namespace game
