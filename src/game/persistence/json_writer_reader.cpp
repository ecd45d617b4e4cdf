/*
 * Joins save records to files: reading hands the file's text to JsonText with the path as the name
 * used in errors, and writing replaces the file with the serialized text.
 */
#include "game/persistence/json_writer_reader.h"

#include "engine/storage/files.h"
#include "game/persistence/json_text.h"
#include "game/persistence/save_file_error.h"

namespace game {

bool JsonWriterReader::IsExist(const std::string& path) const {
    return engine::Files::Exists(path);
}

bool JsonWriterReader::ReadRecord(const std::string& path, IRecord& record, std::string& unlike) {
    // Deserialize leaves this alone for an empty text, so an old value must go first.
    unlike.clear();
    return JsonText::Deserialize(engine::Files::Read(path, MaxSaveFileBytes), record, path,
                                 &unlike);
}

void JsonWriterReader::WriteRecord(const std::string& path, IRecord& record) {
    engine::Files::WriteAtomically(path, JsonText::Serialize(record));
}

}  // namespace game
