#pragma once

#include <cstdint>

#include "game/persistence/record_fields.h"

namespace game {

// The player's progress: completed levels and how far through the formation kinds they are.
struct PlayerData {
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
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace game
