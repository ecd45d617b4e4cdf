#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/persistence/record_fields.h"

namespace game {

// The player's progress: completed levels and how far through the formation kinds they are.
struct PlayerData {
    // No play reaches this many levels (nor a formation index beyond eleven): a saved value
    // outside 0 to this can only come from a damaged file, and is refused with it.
    static constexpr int32_t MaxSavedValue = 1'000'000;

    int32_t _level = 0;
    // The latest formation kind while below the number of kinds, that number once all were met.
    int32_t _columnIndex = 0;

    int32_t Level() const { return _level; }
    void SetLevel(int32_t level) { _level = level; }
    int32_t ColumnIndex() const { return _columnIndex; }
    void SetColumnIndex(int32_t columnIndex) { _columnIndex = columnIndex; }

    void VisitFields(IFieldVisitor& v) {
        v.Field("_level", _level);
        v.Field("_columnIndex", _columnIndex);
    }
    // What makes the values read from a file unusable, or nothing.
    std::string Problem() const {
        for (auto [name, value] : {std::pair{"_level", _level}, {"_columnIndex", _columnIndex}})
            if (value < 0 || value > MaxSavedValue)
                return std::string("'") + name + "' is " + std::to_string(value) +
                       ", outside 0 to " + std::to_string(MaxSavedValue);
        return {};
    }
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace game
