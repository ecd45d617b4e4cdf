#include "game/services/asset_service.h"

namespace game {

const engine::Template* AssetService::GetObjectByName(std::string_view path) const {
    return Store().Load<engine::Template>(path);
}

std::vector<const engine::Template*> AssetService::GetObjectsByType(std::string_view path) const {
    std::vector<const engine::Template*> result;
    for (engine::Asset* a : Store().LoadAll(path))
        if (auto* t = dynamic_cast<engine::Template*>(a)) result.push_back(t);
    return result;
}

const engine::Template* AssetService::GetObjectByIndex(std::string_view path, std::string_view body,
                                                       int index) const {
    return GetObjectByName(IndexedPath(path, "", body, index));
}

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
