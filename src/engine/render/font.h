#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/asset.h"

namespace engine {

// A TrueType font file; a drawing backend opens it at the pixel sizes labels ask for.
class Font : public Asset {
public:
    explicit Font(std::filesystem::path file) : _file(std::move(file)) {}

    // Checks the file's table directory and the checksum of every table, so that a damaged
    // font stops the program as it loads rather than drawing no text later; throws
    // ResourceError naming the file.
    static std::unique_ptr<Font> FromFile(const std::filesystem::path& file);
    const std::filesystem::path& SourceFile() const { return _file; }

private:
    std::filesystem::path _file;
};

}  // namespace engine
