#pragma once

#include <exception>
#include <string>

#include "game/persistence/writer_reader.h"

namespace game {

// One save record in a file of its own, kept the way every save file of the game is: a write
// replaces the whole file atomically, and a file that exists but is empty, unreadable or not
// its record is said once on stderr, renamed aside with ".corrupt" (never deleted) and
// replaced by a fresh file of the record's defaults. A file that holds the record but not
// exactly as the game writes it (a member missing, one the record does not have, anything
// after it) is read as it always was, members it lacks at their defaults; it is said once and
// renamed aside too, and replaced by the record as read, before anything else writes it.
namespace RecordFile {

// The suffix a bad file gets when it is renamed aside.
inline constexpr const char* CorruptSuffix = ".corrupt";

// What loading does when there is no file at all.
enum class WhenMissing { WriteDefaults, KeepDefaults };

// Writes the record; a write that fails is said once on stderr and the game goes on.
void WriteRecord(IWriterReader& writerReader, const std::string& path, IRecord& record);
// Says once that the file cannot be used and why, and renames it aside. Returns whether it
// could be renamed.
bool SetAside(const std::string& path, const std::string& problem);
// Says once that the file holds its record but not as the game writes it, and how, and renames
// it aside. Returns whether it could be renamed.
bool SetAsideForeign(const std::string& path, const std::string& unlike);

template <SerializableRecord T>
void Write(IWriterReader& writerReader, const std::string& path, const T& record) {
    T copy = record;
    RecordRef<T> ref(copy);
    WriteRecord(writerReader, path, ref);
}

// Replaces `current` with the file's record. Returns false, with `current` at T's defaults,
// when there was no file or none that could be used.
template <SerializableRecord T>
bool Load(IWriterReader& writerReader, const std::string& path, T& current,
          WhenMissing whenMissing) {
    std::string problem;
    try {
        if (!writerReader.IsExist(path)) {
            current = T{};
            if (whenMissing == WhenMissing::WriteDefaults) Write(writerReader, path, current);
            return false;
        }
        std::string unlike;
        if (auto record = writerReader.Read<T>(path, unlike)) {
            current = *record;
            // Written back at once as the game writes it: a copy that ends before its next
            // save still finds the same values, and the file as it was is kept beside it.
            if (!unlike.empty() && SetAsideForeign(path, unlike))
                Write(writerReader, path, current);
            return true;
        }
        problem = path + ": the file is empty";
    } catch (const std::exception& e) {
        problem = e.what();
    }
    current = T{};
    // A bad file that could not be moved is not overwritten: nothing is lost unasked.
    if (SetAside(path, problem)) Write(writerReader, path, current);
    return false;
}

}  // namespace RecordFile
}  // namespace game
