#pragma once

#include <cstdint>
#include <string>

#include "game/persistence/record_fields.h"
#include "game/persistence/writer_reader.h"

namespace game {

// The most points the player has scored in one level.
struct BestScore {
    int32_t _points = 0;

    void VisitFields(IFieldVisitor& v) { v.Field("_points", _points); }
    // What makes the values read from a file unusable, or nothing.
    std::string Problem() const {
        if (_points < 0) return "'_points' is " + std::to_string(_points) + ", below 0";
        return {};
    }
    friend bool operator==(const BestScore&, const BestScore&) = default;
};

// Keeps the best score of any level in a file of its own, "BestScore" in the data folder,
// read when the store is made. No file is a best of 0; the file is written, atomically, the
// moment a level beats it. A damaged file is treated as the other save files are.
class BestScoreStore {
public:
    explicit BestScoreStore(IWriterReader& writerReader);

    int32_t Points() const { return _best._points; }
    // A completed level's points: true, with the file written at once, when they beat the best.
    bool Offer(int32_t points);
    const std::string& Path() const { return _path; }

private:
    IWriterReader& _writerReader;
    std::string _path;
    BestScore _best;
};

}  // namespace game
