/*
 * Loads the reduced-motion choice at construction, answers from it or from the system's
 * preference, and saves each new choice.
 */
#include "game/persistence/motion_setting.h"

#include "engine/render/motion_preference.h"
#include "engine/storage/data_folder.h"
#include "game/persistence/record_file.h"

namespace game {

MotionSettingStore::MotionSettingStore(IWriterReader& writerReader)
    : _writerReader(writerReader), _path(engine::DataFolder::Path().string() + "/MotionSetting") {
    _chosen =
        RecordFile::Load(_writerReader, _path, _setting, RecordFile::WhenMissing::KeepDefaults);
}

bool MotionSettingStore::Reduced() const {
    return _chosen ? _setting._reducedMotion : engine::MotionPreference::SystemPrefersReduced();
}

void MotionSettingStore::SetReduced(bool reduced) {
    _setting._reducedMotion = reduced;
    // Set before the write, whose failure is only reported, so the choice holds for this run
    // either way.
    _chosen = true;
    RecordFile::Write(_writerReader, _path, _setting);
}

}  // namespace game
