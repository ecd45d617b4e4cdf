#pragma once

#include <string_view>

#include "game/services/asset_service.h"

namespace game {

class IStaticDataService {
public:
    virtual ~IStaticDataService() = default;
};

// Typed loads of static data by path.
class StaticDataService : public IStaticDataService {
public:
    explicit StaticDataService(AssetService& assetService) : _assetService(assetService) {}
    template <class T>
    const T* GetStaticData(std::string_view path) const {
        return _assetService.Load<T>(path);
    }

private:
    AssetService& _assetService;
};

}  // namespace game
