#include <gtest/gtest.h>

#include "platform/sdl/window_shape.h"

using platform::sdl::FitWindow;
using platform::sdl::PixelRect;
using platform::sdl::PortraitArea;

namespace {

TEST(WindowShape, APortraitGameFillsATallWindowAndSitsBetweenBarsInAWideOne) {
    struct Case {
        int w, h;
        PixelRect area;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exactly the portrait shape
        {1080, 2400, {0, 0, 1080, 2400}},   // a phone taller than 9:16 uses all of it
        {1280, 720, {437, 0, 405, 720}},    // landscape: a 405-wide column in the middle
        {1920, 1080, {656, 0, 607, 1080}},  // 1080 * 9 / 16 = 607.5, whole pixels
        {541, 960, {0, 0, 540, 960}},       // one pixel too wide: half a pixel of bar each side
        {1000, 1, {499, 0, 1, 1}},          // a one-pixel-high window keeps a pixel of game
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(PortraitArea(c.w, c.h), c.area);
    }
}

TEST(WindowShape, AWindowFitsTheUsableAreaOfItsDisplayKeepingItsShape) {
    struct Case {
        const char* what;
        int w, h;
        PixelRect usable, frame, placed;
    };
    const Case cases[] = {
        {"fits: centred, size kept", 540, 960, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        // The reported fault: 960 high on a 1024-high screen whose panel takes the top 100.
        {"too high: shrunk into the area, below the panel",
         540,
         960,
         {0, 100, 1280, 924},
         {},
         {380, 100, 519, 924}},
        {"the frame counts: the title bar stays on screen",
         540,
         960,
         {0, 100, 1280, 924},
         {2, 30, 4, 32},
         {389, 130, 501, 892}},
        {"too wide as well", 3000, 1000, {100, 0, 1500, 900}, {}, {100, 200, 1500, 500}},
        {"a second display to the left",
         540,
         960,
         {-1920, 0, 1920, 1200},
         {},
         {-1230, 120, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect p = FitWindow(c.w, c.h, c.usable, c.frame);
        // With its frame the window lies inside the usable area.
        EXPECT_GE(p.x - c.frame.x, c.usable.x);
        EXPECT_GE(p.y - c.frame.y, c.usable.y);
        EXPECT_LE(p.x - c.frame.x + p.w + c.frame.w, c.usable.x + c.usable.w);
        EXPECT_LE(p.y - c.frame.y + p.h + c.frame.h, c.usable.y + c.usable.h);
        EXPECT_EQ(p, c.placed);
    }
}

}  // namespace
