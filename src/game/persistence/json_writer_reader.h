#pragma once

#include "game/persistence/writer_reader.h"

namespace game {

// Save records as compact JSON files: UTF-8 without a byte-order mark or a trailing newline,
// replaced atomically on every write.
class JsonWriterReader final : public IWriterReader {
public:
    JsonWriterReader() = default;

    bool IsExist(const std::string& path) const override;
    bool ReadRecord(const std::string& path, IRecord& record, std::string& unlike) override;
    void WriteRecord(const std::string& path, IRecord& record) override;
};

}  // namespace game
