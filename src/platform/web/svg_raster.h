#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

// What RasteriseSvg answers.
enum class SvgRaster { Ready, Pending, Failed };

// The SVG picture `file` (a path of the program's file system) drawn by the browser itself at
// `width`×`height`: far faster than rasterising it in the program, but it takes a few frames,
// drawn in slices between them. The first call starts the drawing and answers Pending, as do
// the calls until it is done; a call at another size starts that one instead. Then one call
// fills `rgba` (straight alpha, rows top down) and answers Ready. Failed: the browser cannot
// draw it.
SvgRaster RasteriseSvg(const std::string& file, int width, int height,
                       std::vector<std::uint8_t>& rgba);

}  // namespace platform::web
