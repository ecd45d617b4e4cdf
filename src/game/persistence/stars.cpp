/*
 * Keeps the best star count for each level, with a running total, and saves on each improvement.
 * Offer changes the list and the total together, which keeps the rule that Problem checks: the
 * total equals the sum of the levels.
 */
#include "game/persistence/stars.h"

#include <algorithm>

#include "engine/storage/data_folder.h"
#include "game/persistence/record_file.h"

namespace game {

std::string LevelStars::Problem() const {
    if (_levels.size() > MaxLevels)
        return "'_levels' holds " + std::to_string(_levels.size()) + " levels, more than " +
               std::to_string(MaxLevels);
    int64_t sum = 0;
    for (size_t i = 0; i < _levels.size(); ++i) {
        if (_levels[i] < 0 || _levels[i] > LevelStars::MaxStars)
            return "'_levels[" + std::to_string(i) + "]' is " + std::to_string(_levels[i]) +
                   ", outside 0 to " + std::to_string(LevelStars::MaxStars);
        sum += _levels[i];
    }
    if (sum != _total)
        return "'_total' is " + std::to_string(_total) + ", not the levels' sum " +
               std::to_string(sum);
    return {};
}

StarsStore::StarsStore(IWriterReader& writerReader)
    : _writerReader(writerReader), _path(engine::DataFolder::Path().string() + "/Stars") {
    RecordFile::Load(_writerReader, _path, _stars, RecordFile::WhenMissing::KeepDefaults);
}

int32_t StarsStore::Of(int32_t level) const {
    // Levels past the end of the list have no stars yet, so a short list is normal.
    if (level < 0 || static_cast<size_t>(level) >= _stars._levels.size()) return 0;
    return _stars._levels[static_cast<size_t>(level)];
}

bool StarsStore::Offer(int32_t level, int32_t stars) {
    stars = std::clamp(stars, 0, LevelStars::MaxStars);
    if (level < 0 || static_cast<size_t>(level) >= LevelStars::MaxLevels || stars <= Of(level))
        return false;
    const auto index = static_cast<size_t>(level);
    // Skipped levels are filled with 0: an offer for level 4 on a list of two grows it to five.
    if (index >= _stars._levels.size()) _stars._levels.resize(index + 1, 0);
    // Adds only the gain, so going from 1 star to 3 raises the total by 2. It must run before the
    // old count is replaced.
    _stars._total += stars - _stars._levels[index];
    _stars._levels[index] = stars;
    RecordFile::Write(_writerReader, _path, _stars);
    return true;
}

}  // namespace game
