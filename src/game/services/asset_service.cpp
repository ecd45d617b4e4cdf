/*
 * Looks up templates and window components in the running engine's resource store. Indexed lookups
 * build their path with IndexedPath and then go through GetObjectByName, while both window
 * operations start from GetObjectsByType on the windows folder and read the component from each
 * template's prototype. Nothing is kept between calls, so each lookup uses whichever engine is
 * current at that moment.
 */
#include "game/services/asset_service.h"

namespace game {

const engine::Template* AssetService::GetObjectByName(std::string_view path) const {
    return Store().Load<engine::Template>(path);
}

std::vector<const engine::Template*> AssetService::GetObjectsByType(std::string_view path) const {
    std::vector<const engine::Template*> result;
    // LoadAll yields assets of other types too; the cast drops those, so callers never meet a null
    // entry.
    for (engine::Asset* a : Store().LoadAll(path))
        if (auto* t = dynamic_cast<engine::Template*>(a)) result.push_back(t);
    return result;
}

const engine::Template* AssetService::GetObjectByIndex(std::string_view path, std::string_view body,
                                                       int index) const {
    return GetObjectByName(IndexedPath(path, "", body, index));
}

// With path "A", body "B" and index 3, an empty separator gives "AB_3" and "/" gives "A/B_3".
std::string AssetService::IndexedPath(std::string_view path, std::string_view separator,
                                      std::string_view body, int index) {
    std::string result(path);
    result += separator;
    result += body;
    result += "_";
    result += std::to_string(index);
    return result;
}

}  // namespace game

#include <cstdio>

#include "engine/core/resource_error.h"
#include "game/services/asset_path.h"
#include "game/ui/window_base.h"
#include "game/util/enum_tools.h"

namespace game {

WindowBase* AssetService::LoadWindow(WindowType windowType) const {
    engine::Engine& engine = engine::Engine::Current();
    for (const engine::Template* t : GetObjectsByType(AssetPath::WindowsPath)) {
        // The component belongs to the template's prototype; no copy is instantiated here.
        auto* window = engine.Prototype(*t).GetComponent<WindowBase>();
        // Templates without a window are passed over, and the first match in store order wins when
        // two report the same type.
        if (window && window->GetWindowType() == windowType) return window;
    }
    std::fprintf(stderr, "skylock: no window template under %s reports window type %d\n",
                 AssetPath::WindowsPath, static_cast<int>(windowType));
    return nullptr;
}

void AssetService::CheckWindows(std::initializer_list<WindowType> types) const {
    engine::Engine& engine = engine::Engine::Current();
    const std::vector<const engine::Template*> templates = GetObjectsByType(AssetPath::WindowsPath);
    for (const engine::Template* t : templates)
        if (!engine.Prototype(*t).GetComponent<WindowBase>())
            throw engine::ResourceError(t->File() +
                                        ": field 'root.components' holds no window component "
                                        "(every template under " +
                                        AssetPath::WindowsPath + " is a window)");
    // This pass dereferences GetComponent unchecked, which holds only because the loop above has
    // already thrown for a template without a window.
    for (WindowType type : types) {
        bool found = false;
        for (const engine::Template* t : templates)
            found =
                found || engine.Prototype(*t).GetComponent<WindowBase>()->GetWindowType() == type;
        if (!found)
            throw engine::ResourceError((Store().Root() / AssetPath::WindowsPath).string() +
                                        ": no window template reports the window type " +
                                        std::string(EnumTools::GetName(type)) +
                                        ", which the game opens");
    }
}

}  // namespace game
