#include "platform/web/svg_raster.h"

// The browser's drawings, in web/library.js: started and asked after by file, drawn in slices
// between frames.
extern "C" int skylock_raster_svg(const char* file, int width, int height);
extern "C" void skylock_raster_take(const char* file, std::uint8_t* out);

namespace platform::web {

SvgRaster RasteriseSvg(const std::string& file, int width, int height,
                       std::vector<std::uint8_t>& rgba) {
    const int state = skylock_raster_svg(file.c_str(), width, height);
    if (state == 0) return SvgRaster::Pending;
    if (state < 0) return SvgRaster::Failed;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    skylock_raster_take(file.c_str(), rgba.data());
    return SvgRaster::Ready;
}

}  // namespace platform::web
