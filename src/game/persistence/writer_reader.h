#pragma once

#include <optional>
#include <string>

#include "game/persistence/record_fields.h"
#include "game/persistence/save_file_error.h"

namespace game {

// File access for the save records: one record per file, the whole file at a time.
class IWriterReader {
public:
    virtual ~IWriterReader() = default;

    // Whether a file exists at `path`.
    virtual bool IsExist(const std::string& path) const = 0;

    // The record of type T stored at `path`; nothing when the file is empty. Throws
    // SaveFileError when the file holds something else (or values its record refuses) and
    // engine::StorageError when it cannot be read.
    template <SerializableRecord T>
    std::optional<T> Read(const std::string& path) {
        std::string unlike;
        return Read<T>(path, unlike);
    }
    // The same, with `unlike` set to how the file differs from what the game writes for the
    // record read (empty when it is exactly that).
    template <SerializableRecord T>
    std::optional<T> Read(const std::string& path, std::string& unlike) {
        T record{};
        RecordRef<T> ref(record);
        if (!ReadRecord(path, ref, unlike)) return std::nullopt;
        if constexpr (requires { record.Problem(); })
            if (const std::string problem = record.Problem(); !problem.empty())
                throw SaveFileError(path + ": " + problem);
        return record;
    }
    // Replaces the whole file at `path` with `data`. Throws engine::StorageError on failure.
    template <SerializableRecord T>
    void Write(const std::string& path, const T& data) {
        T copy = data;
        RecordRef<T> ref(copy);
        WriteRecord(path, ref);
    }

    // The untyped forms that an implementation provides. ReadRecord returns false for an empty
    // file and sets `unlike` as Read does.
    virtual bool ReadRecord(const std::string& path, IRecord& record, std::string& unlike) = 0;
    virtual void WriteRecord(const std::string& path, IRecord& record) = 0;
};

}  // namespace game
