#pragma once

#include <filesystem>

#include "engine/core/asset.h"

namespace engine {

// A TrueType font file; a drawing backend opens it at the pixel sizes labels ask for.
class Font : public Asset {
public:
    explicit Font(std::filesystem::path file) : _file(std::move(file)) {}
    const std::filesystem::path& SourceFile() const { return _file; }

private:
    std::filesystem::path _file;
};

}  // namespace engine
