#pragma once

#include "game/settings/settings.h"

namespace game {

class AssetService;

// Holds the three global settings records of the scene, loaded once when it is created.
// A record missing from the settings folder stays null.
class DataService {
public:
    explicit DataService(AssetService& assetService);

    // A scene that plays needs all three records: throws engine::ResourceError naming the
    // settings folder and the record that it lacks.
    void CheckRecords() const;

    const game::WorldSettings* WorldSettings() const { return _worldSettings; }
    const game::UISettings* UISettings() const { return _uiSettings; }
    const game::PlanesSettings* PlanesSettings() const { return _planesSettings; }
    void SetPlanesSettings(const game::PlanesSettings* settings) { _planesSettings = settings; }

private:
    const game::WorldSettings* _worldSettings = nullptr;
    const game::UISettings* _uiSettings = nullptr;
    const game::PlanesSettings* _planesSettings = nullptr;
};

}  // namespace game
