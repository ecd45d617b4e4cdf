#pragma once

// Internal to the asset loaders: building assets from parsed JSON documents.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class Registry;

// A Template or SceneAsset from a document whose "type" is "Template" or "Scene".
std::unique_ptr<Asset> MakeTreeAsset(const std::string& file, const nlohmann::json& doc,
                                     const Registry& registry);

}  // namespace engine
