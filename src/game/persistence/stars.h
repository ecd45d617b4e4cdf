#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/persistence/record_fields.h"
#include "game/persistence/writer_reader.h"

namespace game {

// The most stars the player has earned in each level, and their sum.
struct LevelStars {
    // Levels beyond this many are not recorded: the file stays well under a save file's
    // largest size, and no play comes near it (the levels before it take years).
    static constexpr size_t MaxLevels = 100'000;
    static constexpr int32_t MaxStars = 3;

    std::vector<int32_t> _levels;  // by level, from the first: 0 to 3
    int32_t _total = 0;

    void VisitFields(IFieldVisitor& v) {
        VisitField(v, "_levels", _levels);
        v.Field("_total", _total);
    }
    // What makes the values read from a file unusable, or nothing.
    std::string Problem() const;
    friend bool operator==(const LevelStars&, const LevelStars&) = default;
};

// Keeps the stars of every level in a file of its own, "Stars" in the data folder, read when
// the store is made. No file is no star anywhere; the file is written, atomically, the moment
// a level earns more stars than it ever had. A damaged file is treated as the other save
// files are.
class StarsStore {
public:
    explicit StarsStore(IWriterReader& writerReader);

    // The most stars earned in the level (counted from 0, as the player data counts them).
    int32_t Of(int32_t level) const;
    // The stars of every level, added up.
    int32_t Total() const { return _stars._total; }
    // A completed level's stars: true, with the file written at once, when they beat the
    // level's best.
    bool Offer(int32_t level, int32_t stars);
    const std::string& Path() const { return _path; }

private:
    IWriterReader& _writerReader;
    std::string _path;
    LevelStars _stars;
};

}  // namespace game
