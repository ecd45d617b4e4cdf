#pragma once

#include <cstdint>

#include "game/persistence/record_fields.h"

namespace game {

// The audio configuration. The switches are numbers (1 = on), as the file has always had them.
struct GameConfig {
    int32_t MusicOn = 1;
    int32_t SoundsOn = 1;
    float MusicVolume = 1.0f;
    float SoundsVolume = 1.0f;

    void VisitFields(IFieldVisitor& v) {
        v.Field("MusicOn", MusicOn);
        v.Field("SoundsOn", SoundsOn);
        v.Field("MusicVolume", MusicVolume);
        v.Field("SoundsVolume", SoundsVolume);
    }
    friend bool operator==(const GameConfig&, const GameConfig&) = default;
};

}  // namespace game
