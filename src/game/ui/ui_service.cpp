/*
 * Creates, opens, closes and unloads windows, and passes UI events to their listeners. Windows are
 * kept as handles in order of registration, and lookups skip those that are gone or about to be
 * destroyed. Each opening or closing sets the state first, then runs the window's hook, then
 * animates. New windows are parented under whatever GameCanvas returns at that moment, so
 * Initialize has to come before the first creation.
 */
#include "game/ui/ui_service.h"

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "game/services/asset_path.h"
#include "game/services/asset_service.h"
#include "game/ui/window_base.h"

namespace game {

UIService::UIService(AssetService& assetService, engine::Container& diContainer,
                     DataService& dataService)
    : _assetService(assetService), _diContainer(diContainer), _dataService(dataService) {}

engine::Transform* UIService::GameCanvas() const {
    // Resolved through the handle on each call because the scene owns the canvas; the result is
    // null until Initialize has supplied one.
    engine::GameObject* canvas = _gameCanvas.Get();
    return canvas ? &canvas->GetTransform() : nullptr;
}

void UIService::Initialize(engine::Transform* gameCanvas) {
    _gameCanvas.Reset(gameCanvas ? &gameCanvas->GetGameObject() : nullptr);
}

// The earliest registered match wins. A window already marked for destruction counts as gone, so
// its type can be created again before the object disappears.
WindowBase* UIService::FindLoaded(WindowType windowType) const {
    for (auto& w : _loadedWindows)
        if (WindowBase* window = w.Get(); window && !window->GetGameObject().IsDestroyPending() &&
                                          window->GetWindowType() == windowType)
            return window;
    return nullptr;
}

WindowBase* UIService::FocusedWindow() const {
    // Reopening a window does not move it in the list: if A was registered before B and both are
    // open with a main button, B has the focus even when A was opened later.
    for (auto it = _loadedWindows.rbegin(); it != _loadedWindows.rend(); ++it)
        if (WindowBase* window = it->Get(); window && !window->GetGameObject().IsDestroyPending() &&
                                            window->IsWindowOpened() && window->MainButton())
            return window;
    return nullptr;
}

std::vector<WindowBase*> UIService::LoadedWindows() const {
    std::vector<WindowBase*> result;
    for (auto& w : _loadedWindows)
        if (WindowBase* window = w.Get(); window && !window->GetGameObject().IsDestroyPending())
            result.push_back(window);
    return result;
}

namespace {

// LoadWindows registers the templates' own inspectable copies. They were never constructed or
// initialised and belong to the engine, so the service neither shows, hides nor destroys them.
bool IsTemplateCopy(const WindowBase& window) {
    return window.GetGameObject().IsPrototype();
}

}  // namespace

void UIService::CloseWindow(WindowBase* window, bool isSmooth) {
    // Leaving closed windows alone keeps OnClosedState and the animation from running twice for
    // one closing.
    if (!window || window->IsWindowClosed() || IsTemplateCopy(*window)) return;
    window->_windowState = WindowState::Closed;
    window->OnClosedState();
    window->CloseAnimate(isSmooth);
}

WindowBase* UIService::OpenWindow(WindowType windowType, bool needCreate, bool isSmooth,
                                  bool needOpen) {
    WindowBase* existing = FindLoaded(windowType);
    if (needCreate) {
        if (existing) return nullptr;
        WindowBase* prototype = _assetService.LoadWindow(windowType);
        if (!prototype) return nullptr;
        engine::Engine& engine = _diContainer.GetEngine();
        // Instantiate needs a template, while LoadWindow gives a component on the prototype
        // object, so the template is looked up from that object.
        const engine::Template* source = engine.TemplateOf(prototype->GetGameObject());
        if (!source) return nullptr;
        engine::GameObject& copy = _diContainer.Instantiate(*source, GameCanvas());
        auto* window = copy.GetComponent<WindowBase>();
        // The order matters: Construct stores the UI settings, Initialize reads the durations from
        // them and sets the transform that the animations scale.
        window->Construct(_dataService, *this);
        window->Initialize();
        _loadedWindows.emplace_back(window);
        // Created hidden; opening always animates, whatever isSmooth says.
        window->_windowState = WindowState::Closed;
        // A WindowBase starts out as Opened, so the state had to be set by hand before this hook.
        // With needOpen both hooks run, closed and then opened, while the scale goes to 0, jumps
        // to 1.7 and shrinks to 1.
        window->OnClosedState();
        window->CloseAnimate(false);
        if (needOpen) {
            window->_windowState = WindowState::Opened;
            window->OnOpenedState();
            window->OpenAnimate(true);
        }
        return window;
    }
    // On this path needOpen is not consulted. Null means that there is nothing to open or that the
    // window is already open.
    if (!existing || existing->IsWindowOpened() || IsTemplateCopy(*existing)) return nullptr;
    existing->_windowState = WindowState::Opened;
    existing->OnOpenedState();
    existing->OpenAnimate(isSmooth);
    return existing;
}

void UIService::UnloadWindow(WindowType windowType) {
    WindowBase* window = FindLoaded(windowType);
    if (!window) return;
    if (!IsTemplateCopy(*window)) {
        // Closing first lets OnClosedState run before the object is destroyed. The instant close
        // also kills running tweens and starts none, so no completion callback is left holding the
        // window.
        CloseWindow(window, false);
        _diContainer.GetEngine().Destroy(window->GetGameObject());
    }
    // Also sweeps out empty handles left by windows that were destroyed elsewhere.
    std::erase_if(_loadedWindows, [window](const engine::Handle<WindowBase>& w) {
        return w.Get() == window || !w;
    });
}

std::vector<WindowBase*> UIService::LoadWindows() {
    std::vector<WindowBase*> result;
    engine::Engine& engine = _diContainer.GetEngine();
    for (const engine::Template* t : _assetService.GetObjectsByType(AssetPath::WindowsPath)) {
        // Templates without a WindowBase are skipped. Once registered, these copies are found by
        // FindLoaded, so OpenWindow creates no window of their types until UnloadWindow drops the
        // entry.
        if (auto* window = engine.Prototype(*t).GetComponent<WindowBase>()) {
            result.push_back(window);
            _loadedWindows.emplace_back(window);
        }
    }
    return result;
}

engine::Subscription UIService::AddListener(UIEventType type, UIListener listener) {
    // The first subscription to a type creates its event, which stays in the map after the
    // listeners leave, so HasEvent remains true.
    return _eventDictionary[type].AddListener(std::move(listener));
}

void UIService::TriggerEvent(UIEventType type, Hashtable* param) {
    // Uses find instead of operator[] so that raising an event nobody has subscribed to adds no
    // entry.
    auto it = _eventDictionary.find(type);
    if (it == _eventDictionary.end()) return;
    it->second.Invoke(param);
}

}  // namespace game
