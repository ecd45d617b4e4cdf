/*
 * Handles the failures around save files: a failed write is reported and swallowed, and a bad or
 * differing file is renamed aside and reported. The two SetAside functions return whether the
 * rename worked, and Load writes a replacement only if it did, so the old content is not
 * overwritten.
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

namespace {
// Renames the file aside; `said` ends with where it went, or why it could not go.
bool MoveAside(const std::string& path, std::string& said) {
    try {
        said = "; kept as " + engine::Files::MoveAside(path, CorruptSuffix).string();
        return true;
    } catch (const std::exception& e) {
        said = std::string("; it could not be kept aside (") + e.what() + ")";
        return false;
    }
}
}  // namespace

bool SetAside(const std::string& path, const std::string& problem) {
    std::string aside;
    const bool movedAside = MoveAside(path, aside);
    // The rename comes first because the message tells how it went; a failed rename is still
    // reported.
    SaveProblems::Report("unusable save file: " + problem + aside + "; starting from defaults");
    return movedAside;
}

bool SetAsideForeign(const std::string& path, const std::string& unlike) {
    std::string aside;
    const bool movedAside = MoveAside(path, aside);
    SaveProblems::Report("save file not as the game writes it: " + path + ": " + unlike + aside +
                         "; what it holds is used");
    return movedAside;
}

}  // namespace game::RecordFile
