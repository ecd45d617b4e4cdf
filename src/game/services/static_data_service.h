#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/core/asset.h"
#include "game/services/asset_service.h"

namespace game {

// Typed loads of static data (settings records and other assets) by resource path.
class IStaticDataService {
public:
    virtual ~IStaticDataService() = default;

    // The asset at `path` if its type is exactly T, else null.
    template <class T>
    const T* GetStaticData(std::string_view path) const {
        const engine::Asset* asset = GetStaticAsset(path);
        return asset && typeid(*asset) == typeid(T) ? static_cast<const T*>(asset) : nullptr;
    }

protected:
    // The asset at `path` whatever its type, or null.
    virtual const engine::Asset* GetStaticAsset(std::string_view path) const = 0;
};

// Static data read through the asset service.
class StaticDataService : public IStaticDataService {
public:
    explicit StaticDataService(AssetService& assetService) : _assetService(assetService) {}

protected:
    const engine::Asset* GetStaticAsset(std::string_view path) const override {
        return _assetService.GetAsset(path);
    }

private:
    AssetService& _assetService;
};

}  // namespace game
