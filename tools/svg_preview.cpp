// Renders SVG sprites to PNG with the same loader the game uses, so art can be checked by eye.
//
//   svg_preview IN.svg OUT.png [SCALE]
//       one sprite at its own size times SCALE (default 1)
//   svg_preview --sheet OUT.png [--cell PX] [--scale F] [--ground TILE.svg] [--ground-scale G]
//               FILES...
//       a contact sheet: every sprite at its own size times F, shrunk to fit a PX cell if it
//       is larger, centred on a checker board (or on the ground tile drawn at G times its own
//       size, to judge contrast as in the game). An entry "a.svg+b.svg" stacks the files in
//       that order in one cell, as the game layers a car's track, body and lights.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Turns SVG files into surfaces in two steps: a file is first loaded to learn its own size, then
// rasterised again at the size wanted, so scaling redraws the shapes instead of stretching pixels.
// The single mode saves that surface as it is; the sheet mode paints a background into each cell,
// blits the sprites over it and saves the whole sheet. Owning pointers free the surfaces on every
// early return. Loaders report a failure on stderr and return false or null, which the renderers
// turn into exit code 1.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Natural size of an SVG as the loader sees it (its width/height attributes).
bool NaturalSize(const std::string& path, int& width, int& height) {
    // The pixels of this load are thrown away; only the size is kept. On failure the outputs stay
    // as the caller set them.
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    width = surface->w;
    height = surface->h;
    return true;
}

// Rasterises the SVG directly at the asked size, keeping its aspect.
SurfacePtr LoadSized(const std::string& path, int width, int height) {
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream == nullptr) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SurfacePtr surface(IMG_LoadSizedSVG_RW(stream, width, height));
    // The sized loader leaves the stream open, so it is closed here, before the check, on success
    // and failure alike.
    SDL_RWclose(stream);
    if (!surface) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // Blending lets the background and the lower layers show through a sprite's transparent parts.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

// A maxSide of 0 means no limit. Otherwise the longer side is brought down to it and the other
// follows: 300x150 at scale 2 is 600x300, and with maxSide 256 it becomes 256x128.
SurfacePtr LoadScaled(const std::string& path, float scale, int maxSide) {
    int width = 0;
    int height = 0;
    if (!NaturalSize(path, width, height)) {
        return nullptr;
    }
    float w = static_cast<float>(width) * scale;
    float h = static_cast<float>(height) * scale;
    if (maxSide > 0 && std::max(w, h) > static_cast<float>(maxSide)) {
        const float fit = static_cast<float>(maxSide) / std::max(w, h);
        w *= fit;
        h *= fit;
    }
    // A thin sprite can round to nothing, such as a side of 1 at scale 0.25, so each side is kept
    // at one pixel or more.
    return LoadSized(path, std::max(1, static_cast<int>(std::lround(w))),
                     std::max(1, static_cast<int>(std::lround(h))));
}

void FillChecker(SDL_Surface* target, const SDL_Rect& area) {
    const int square = 16;
    for (int y = area.y; y < area.y + area.h; y += square) {
        for (int x = area.x; x < area.x + area.w; x += square) {
            // Squares are counted from the area's own corner, so every cell starts with a dark one
            // at its top left.
            const bool dark = (((x - area.x) / square + (y - area.y) / square) % 2) == 0;
            const Uint8 level = dark ? 0x66 : 0x99;
            // The last square in a row or column is cut at the edge: a 40 pixel area gets 16, 16
            // and 8.
            SDL_Rect cell{x, y, std::min(square, area.x + area.w - x),
                          std::min(square, area.y + area.h - y)};
            SDL_FillRect(target, &cell, SDL_MapRGB(target->format, level, level, level));
        }
    }
}

// The loops advance by the tile's size, so the tile must be at least one pixel each way.
void FillGround(SDL_Surface* target, const SDL_Rect& area, SDL_Surface* tile) {
    for (int y = area.y; y < area.y + area.h; y += tile->h) {
        for (int x = area.x; x < area.x + area.w; x += tile->w) {
            // Cutting the source keeps the last tiles out of the gap and the next cell.
            SDL_Rect source{0, 0, std::min(tile->w, area.x + area.w - x),
                            std::min(tile->h, area.y + area.h - y)};
            SDL_Rect place{x, y, source.w, source.h};
            SDL_BlitSurface(tile, &source, target, &place);
        }
    }
}

int RenderOne(const std::string& input, const std::string& output, float scale) {
    SurfacePtr surface = LoadScaled(input, scale, 0);
    if (!surface) {
        return 1;
    }
    if (IMG_SavePNG(surface.get(), output.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", output.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("%s: %dx%d\n", output.c_str(), surface->w, surface->h);
    return 0;
}

int RenderSheet(const std::string& output, int cell, float scale, const std::string& ground,
                float groundScale, const std::vector<std::string>& inputs) {
    if (inputs.empty()) {
        std::fprintf(stderr, "no sprites given\n");
        return 1;
    }
    SurfacePtr groundTile;
    if (!ground.empty()) {
        groundTile = LoadScaled(ground, groundScale, 0);
        if (!groundTile) {
            return 1;
        }
        // The tile replaces the sheet's base colour instead of mixing with it.
        SDL_SetSurfaceBlendMode(groundTile.get(), SDL_BLENDMODE_NONE);
    }
    const int count = static_cast<int>(inputs.size());
    // Nearly square grid: 7 entries give 3 columns and 3 rows. The empty list was refused above,
    // so columns is never 0 in the division.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    const int gap = 4;
    const int sheetWidth = columns * (cell + gap) + gap;
    const int sheetHeight = rows * (cell + gap) + gap;
    SurfacePtr sheet(
        SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, sheetHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        std::fprintf(stderr, "sheet: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 0x20, 0x20, 0x28));
    // A layer that fails to load is skipped and counted; the sheet is still saved, but the exit
    // code is then 1.
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect area{gap + (i % columns) * (cell + gap), gap + (i / columns) * (cell + gap),
                            cell, cell};
        if (groundTile) {
            FillGround(sheet.get(), area, groundTile.get());
        } else {
            FillChecker(sheet.get(), area);
        }
        const std::string& entry = inputs[static_cast<std::size_t>(i)];
        std::size_t start = 0;
        // For "a+b" this yields "a", then "b", and stops once start passes the end.
        while (start <= entry.size()) {
            std::size_t end = entry.find('+', start);
            if (end == std::string::npos) {
                end = entry.size();
            }
            const std::string layer = entry.substr(start, end - start);
            // Moved on before loading, so that the continue below cannot retry the same layer
            // forever.
            start = end + 1;
            SurfacePtr sprite = LoadScaled(layer, scale, cell);
            if (!sprite) {
                ++failures;
                continue;
            }
            // Each layer is centred by its own size, so layers of different sizes share a middle:
            // 100 wide in a 256 cell starts 78 in.
            SDL_Rect place{area.x + (cell - sprite->w) / 2, area.y + (cell - sprite->h) / 2,
                           sprite->w, sprite->h};
            SDL_BlitSurface(sprite.get(), nullptr, sheet.get(), &place);
            std::printf("%2d %s %dx%d\n", i, layer.c_str(), sprite->w, sprite->h);
        }
    }
    if (IMG_SavePNG(sheet.get(), output.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", output.c_str(), IMG_GetError());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: svg_preview IN.svg OUT.png [SCALE]\n"
                 "       svg_preview --sheet OUT.png [--cell PX] [--scale F] [--ground TILE.svg] "
                 "[--ground-scale G] FILES...\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        return Usage();
    }
    // No subsystem is started, since surfaces and file access need none; no display is required.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    int result = 0;
    if (args[0] == "--sheet") {
        const std::string output = args[1];
        int cell = 256;
        float scale = 1.0F;
        std::string ground;
        // Zero stands for "not given" until all arguments are read, so the options can come in any
        // order.
        float groundScale = 0.0F;
        std::vector<std::string> inputs;
        for (std::size_t i = 2; i < args.size(); ++i) {
            // An option counts as one only when a value follows, which keeps the ++i reads inside
            // the list.
            const bool hasValue = i + 1 < args.size();
            if (args[i] == "--cell" && hasValue) {
                // Text that is not a number reads as 0 and so becomes 16.
                cell = std::max(16, std::atoi(args[++i].c_str()));
            } else if (args[i] == "--scale" && hasValue) {
                scale = std::strtof(args[++i].c_str(), nullptr);
            } else if (args[i] == "--ground-scale" && hasValue) {
                groundScale = std::strtof(args[++i].c_str(), nullptr);
            } else if (args[i] == "--ground" && hasValue) {
                ground = args[++i];
            } else {
                inputs.push_back(args[i]);
            }
        }
        if (groundScale <= 0.0F) {
            groundScale = scale;
        }
        result =
            scale > 0.0F ? RenderSheet(output, cell, scale, ground, groundScale, inputs) : Usage();
    } else {
        const float scale = args.size() > 2 ? std::strtof(args[2].c_str(), nullptr) : 1.0F;
        result = scale > 0.0F ? RenderOne(args[0], args[1], scale) : Usage();
    }
    // The renderers have returned by now, so their surfaces are already freed before SDL shuts
    // down.
    IMG_Quit();
    SDL_Quit();
    return result;
}
