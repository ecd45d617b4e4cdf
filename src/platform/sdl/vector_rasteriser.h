#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::sdl {

// Another rasteriser of vector pictures than SDL_image's, which may take a few frames: asked
// for a file at a size, it fills `rgba` (straight alpha, rows top down) and answers Ready, or
// answers Pending while it works, or Failed. A browser's own is much faster than SDL_image's.
enum class RasterAnswer { Ready, Pending, Failed };
using VectorRasteriser = std::function<RasterAnswer(const std::string& file, int width, int height,
                                                    std::vector<std::uint8_t>& rgba)>;

}  // namespace platform::sdl
