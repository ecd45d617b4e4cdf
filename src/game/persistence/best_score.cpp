/*
 * Loads the stored best on construction and rewrites the file whenever a higher score is offered.
 */
#include "game/persistence/best_score.h"

#include "engine/storage/data_folder.h"
#include "game/persistence/record_file.h"

namespace game {

BestScoreStore::BestScoreStore(IWriterReader& writerReader)
    : _writerReader(writerReader), _path(engine::DataFolder::Path().string() + "/BestScore") {
    RecordFile::Load(_writerReader, _path, _best, RecordFile::WhenMissing::KeepDefaults);
}

bool BestScoreStore::Offer(int32_t points) {
    // A tie is no new best: with 500 stored, 500 writes nothing and 501 is saved.
    if (points <= _best._points) return false;
    _best._points = points;
    RecordFile::Write(_writerReader, _path, _best);
    return true;
}

}  // namespace game
