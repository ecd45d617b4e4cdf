/*
 * Has the browser draw an SVG file and copies the pixels into the caller's buffer, spread over
 * several calls. The state lives on the JavaScript side in one map keyed by file and size: a
 * missing entry starts a drawing, and its promise later replaces 'pending' with the pixels or
 * 'failed'. The caller has to keep asking with the same file and size to collect the result.
 */
#include "platform/web/svg_raster.h"

#include <emscripten.h>

namespace platform::web {

SvgRaster RasteriseSvg(const std::string& file, int width, int height,
                       std::vector<std::uint8_t>& rgba) {
    // The browser's drawings in hand, by file and size: "pending", "failed" or the pixels.
    // clang-format off
    const int state = EM_ASM_INT({
        var jobs = Module.skylockSvgJobs || (Module.skylockSvgJobs = new Map());
        var key = UTF8ToString($0) + '@' + $1 + 'x' + $2;
        var job = jobs.get(key);
        if (job === undefined) {
            // Entered before the asynchronous work begins, so that the next call does not start a
            // second drawing.
            jobs.set(key, 'pending');
            var w = $1;
            var h = $2;
            var url = URL.createObjectURL(new Blob([FS.readFile(UTF8ToString($0))], { type: 'image/svg+xml' }));
            var image = new Image(w, h);
            image.src = url;
            image.decode().then(function () {
                var canvas = document.createElement('canvas');
                canvas.width = w;
                canvas.height = h;
                var g = canvas.getContext('2d', { willReadFrequently: true });
                g.drawImage(image, 0, 0, w, h);
                jobs.set(key, g.getImageData(0, 0, w, h).data);
            }).catch(function () {
                // This entry stays, so later calls for the same file and size answer Failed
                // without another attempt.
                jobs.set(key, 'failed');
            }).finally(function () {
                URL.revokeObjectURL(url);
            });
            return 0;
        }
        if (job === 'pending') return 0;
        if (job === 'failed') return -1;
        return 1;
    }, file.c_str(), width, height);
    // clang-format on
    if (state == 0) return SvgRaster::Pending;
    if (state < 0) return SvgRaster::Failed;
    // Sized before its address is passed on, because HEAPU8.set writes straight into this memory.
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // clang-format off
    EM_ASM({
        var key = UTF8ToString($0) + '@' + $1 + 'x' + $2;
        var jobs = Module.skylockSvgJobs;
        HEAPU8.set(jobs.get(key), $3);
        jobs.delete(key);
    }, file.c_str(), width, height, rgba.data());
    // clang-format on
    return SvgRaster::Ready;
}

}  // namespace platform::web
