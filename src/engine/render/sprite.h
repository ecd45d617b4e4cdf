#pragma once

#include <cstddef>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/asset.h"

namespace engine {

// A picture from an .svg or .png file. The store reads only its size; a drawing backend
// decodes the pixels when it first draws it, so a headless run never does.
class Sprite : public Asset {
public:
    // Sprites are authored at this many pixels per world unit.
    static constexpr float PixelsPerUnit = 100.0f;
    // The largest picture a sprite may be, as authored: on a side, and in all. The game's own
    // are at most 1100 pixels a side; a picture far beyond would exhaust memory when drawn.
    static constexpr float MaxSide = 8192.0f;
    static constexpr float MaxPixels = 4096.0f * 4096.0f;
    // The most an .svg may hold, in bytes and in elements: the game's own are at most 30 KB of
    // 600 elements; one far beyond takes seconds (and memory) to rasterise.
    static constexpr size_t MaxSvgBytes = size_t{1} << 20;
    static constexpr size_t MaxSvgElements = 20'000;
    enum class Format { Svg, Png };

    Sprite(std::filesystem::path file, Format format, glm::vec2 pixelSize)
        : _file(std::move(file)), _format(format), _pixelSize(pixelSize) {}

    // Reads the size of an .svg (width/height, else viewBox) or .png (its header); throws
    // ResourceError naming the file when the size cannot be found or is beyond the limits.
    static std::unique_ptr<Sprite> FromFile(const std::filesystem::path& file);

    const std::filesystem::path& SourceFile() const { return _file; }
    Format GetFormat() const { return _format; }
    // Size of the picture as authored, in pixels.
    glm::vec2 PixelSize() const { return _pixelSize; }
    // Size in world units at scale 1 (the sprite's bounds, centred on its object).
    glm::vec2 Size() const { return _pixelSize / PixelsPerUnit; }

private:
    std::filesystem::path _file;
    Format _format;
    glm::vec2 _pixelSize;
};

}  // namespace engine
