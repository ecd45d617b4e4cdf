#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "game/ui/ui_types.h"

namespace game {

class WindowBase;

// The game's one door to the resource store. Stateless: every call asks the store again.
class AssetService {
public:
    AssetService() = default;

    // The template stored at `path`, or null.
    const engine::Template* GetObjectByName(std::string_view path) const;
    // The asset at `path` whatever its type, or null.
    const engine::Asset* GetAsset(std::string_view path) const { return Store().Load(path); }
    // The asset of type T at `path`, or null.
    template <class T>
    const T* GetObjectByName(std::string_view path) const {
        return Store().Load<T>(path);
    }
    template <class T>
    const T* Load(std::string_view path) const {
        return GetObjectByName<T>(path);
    }
    // Every template under `path`, in the store's order.
    std::vector<const engine::Template*> GetObjectsByType(std::string_view path) const;
    // The first asset under `path` whose type is exactly T (a subclass does not match), or null.
    template <class T>
    const T* GetObjectByType(std::string_view path) const {
        return Store().LoadFirst<T>(path);
    }
    // The template at path + body + "_" + index (no separator between path and body).
    const engine::Template* GetObjectByIndex(std::string_view path, std::string_view body,
                                             int index) const;
    // The asset of type T at path + "/" + body + "_" + index.
    template <class T>
    const T* GetSettingsAssetByIndex(std::string_view path, std::string_view body,
                                     int index) const {
        return GetObjectByName<T>(IndexedPath(path, "/", body, index));
    }
    // The window component of the first template under "UI/Windows" reporting `windowType`,
    // or null (reported on stderr) when none does.
    WindowBase* LoadWindow(WindowType windowType) const;

    // A scene that opens the windows of `types` needs a template for each, and every template
    // under "UI/Windows" must be a window: throws engine::ResourceError naming the file (or the
    // folder and the missing type) otherwise.
    void CheckWindows(std::initializer_list<WindowType> types) const;

    static std::string IndexedPath(std::string_view path, std::string_view separator,
                                   std::string_view body, int index);

private:
    static engine::ResourceStore& Store() { return engine::Engine::Current().Resources(); }
};

}  // namespace game
