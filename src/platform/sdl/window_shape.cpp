/*
 * Works out in whole pixels where the game sits inside a window and where a window sits on a
 * display. Both functions are plain arithmetic on their arguments and keep no state.
 */
#include "platform/sdl/window_shape.h"

#include <algorithm>

namespace platform::sdl {

PixelRect PortraitArea(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Compared in whole numbers: width / height > 9 / 16.
    if (static_cast<long long>(width) * PortraitHeight <=
        static_cast<long long>(height) * PortraitWidth)
        return {0, 0, width, height};
    // A 1920×1080 window gives 1080 * 9 / 16 = 607 columns, starting at x = 656.
    const int w = std::max(
        1, static_cast<int>(static_cast<long long>(height) * PortraitWidth / PortraitHeight));
    return {(width - w) / 2, 0, w, height};
}

PixelRect FitWindow(int width, int height, PixelRect usable, PixelRect frame) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int roomW = std::max(usable.w - frame.w, 1);
    const int roomH = std::max(usable.h - frame.h, 1);
    if (width > roomW || height > roomH) {
        // The smaller ratio rules, so both sides fit: 1080×1920 in a room of 1000×960 scales by
        // 0.5 to 540×960.
        const double scale =
            std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
        width = std::clamp(static_cast<int>(width * scale), 1, roomW);
        height = std::clamp(static_cast<int>(height * scale), 1, roomH);
    }
    const int x = usable.x + (usable.w - (width + frame.w)) / 2 + frame.x;
    const int y = usable.y + (usable.h - (height + frame.h)) / 2 + frame.y;
    return {x, y, width, height};
}

}  // namespace platform::sdl
