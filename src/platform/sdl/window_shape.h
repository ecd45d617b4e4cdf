#pragma once

namespace platform::sdl {

// A rectangle of pixels, x and y from the top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The game is a portrait of this shape; a wider window shows it with bars at the sides.
constexpr int PortraitWidth = 9;
constexpr int PortraitHeight = 16;

// Where the game is drawn in a window of `width` × `height` pixels: the whole window when it
// is no wider than the portrait shape, else a centred column of the portrait shape at the
// window's full height (the same rule as the web page).
PixelRect PortraitArea(int width, int height);

// Where a window asked for at `width` × `height` goes on a display whose usable area (without
// task bars and docks) is `usable`, with `frame` the room the window manager's frame takes
// around the window (x, y: left and top; w, h: the two sides and top plus bottom together).
// A window that fits keeps its size; a larger one shrinks to fit, keeping its shape. The
// window, with its frame, is centred in the usable area.
PixelRect FitWindow(int width, int height, PixelRect usable, PixelRect frame = {});

}  // namespace platform::sdl
