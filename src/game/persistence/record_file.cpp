/*
 * Keeps storage failures from reaching the caller: both functions catch the exception and hand its
 * text to SaveProblems, which prints it on stderr.
 */
#include "game/persistence/record_file.h"

#include "engine/storage/files.h"
#include "game/persistence/save_problems.h"

namespace game::RecordFile {

void WriteRecord(IWriterReader& writerReader, const std::string& path, IRecord& record) {
    try {
        writerReader.WriteRecord(path, record);
    } catch (const std::exception& e) {
        SaveProblems::ReportCannotSave(e.what());
    }
}

bool SetAside(const std::string& path, const std::string& problem) {
    std::string aside;
    // Turns true only once the rename has gone through; RecordFile::Load writes defaults to the
    // path on true alone.
    bool movedAside = false;
    try {
        aside = "; kept as " + engine::Files::MoveAside(path, CorruptSuffix).string();
        movedAside = true;
    } catch (const std::exception& e) {
        aside = std::string("; it could not be kept aside (") + e.what() + ")";
    }
    SaveProblems::Report("unusable save file: " + problem + aside + "; starting from defaults");
    return movedAside;
}

}  // namespace game::RecordFile
