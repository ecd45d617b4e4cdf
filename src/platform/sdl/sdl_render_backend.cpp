#include "platform/sdl/sdl_render_backend.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/font.h"
#include "engine/render/sprite.h"

namespace platform::sdl {

namespace {

// Clamping comes first because a value outside 0 to 1 would not fit the byte; 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The raster's longer side for a picture drawn `pixels` long: the next power of two (at most
// MaxRaster), so that a picture that grows is rasterised again only a few times. `fine`: the
// next quarter octave, in multiples of 16, for a rasteriser whose work grows with the pixels
// (the browser's: a picture drawn 1,170 pixels wide is rasterised at 1,232, not 2,048).
int RasterBucket(float pixels, bool fine) {
    int w = 32;
    while (w < pixels && w < SdlRenderBackend::MaxRaster) w *= 2;
    if (!fine) return w;
    for (int quarter = 1; quarter < 4; ++quarter) {
        const double side = w / 2.0 * std::pow(2.0, quarter / 4.0);  // w is even
        const int rounded = (static_cast<int>(std::ceil(side)) + 15) / 16 * 16;
        if (rounded >= pixels) return std::min(rounded, w);
    }
    return w;
}

// The raster of a picture authored `authored` large whose longer side is `longSide`.
glm::ivec2 RasterSize(glm::vec2 authored, int longSide) {
    const float longer = std::max(authored.x, authored.y);
    const auto side = [&](float authoredSide) {
        return std::max(1, static_cast<int>(std::lround(longSide * authoredSide / longer)));
    };
    return {side(authored.x), side(authored.y)};
}

// What one frame spends filling textures from the other rasteriser's pixels, and the rows it
// fills at a time (about a megabyte): a large picture is filled over a few frames.
constexpr double FillSecondsPerFrame = 0.004;
// What a frame after the first spends making stand-ins here (a few milliseconds each): a
// picture met once that is spent waits a frame or two, drawn as nothing, rather than holding
// the frame back (the first formation and the HUD bring a dozen at once).
constexpr double StandInSecondsPerFrame = 0.004;
constexpr int FillPixelsPerBand = 1 << 18;

constexpr engine::TextureId Unusable{-1};  // a picture that failed to load: drawn as nothing

}  // namespace

// The renderer is borrowed: it is not destroyed here and must outlive this object, whose textures
// belong to it.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : _renderer(renderer) {
    _vertices.reserve(256);
    _textures.reserve(256);
}

SdlRenderBackend::~SdlRenderBackend() {
    for (SDL_Texture* t : _textures)
        if (t) SDL_DestroyTexture(t);
    for (auto& [sprite, state] : _sprites)
        if (state.fill.texture) SDL_DestroyTexture(state.fill.texture);
    if (TTF_WasInit())
        for (auto& [key, font] : _fonts) TTF_CloseFont(font);
}

glm::ivec2 SdlRenderBackend::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

PixelRect SdlRenderBackend::GameArea() const {
    const glm::ivec2 output = OutputSize();
    return PortraitArea(output.x, output.y);
}

glm::ivec2 SdlRenderBackend::ScreenSize() const {
    const PixelRect area = GameArea();
    return {area.w, area.h};
}

void SdlRenderBackend::BeginFrame(const engine::Color& clear) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // The bars beside a portrait game in a wider window are black; drawing keeps to the game.
    const glm::ivec2 output = OutputSize();
    const PixelRect area = PortraitArea(output.x, output.y);
    SDL_RenderSetViewport(_renderer, nullptr);
    const bool bars = area.w != output.x || area.h != output.y;
    if (bars) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        const SDL_Rect viewport{area.x, area.y, area.w, area.h};
        SDL_RenderSetViewport(_renderer, &viewport);
    }
    SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
    if (bars)
        SDL_RenderFillRect(_renderer, nullptr);
    else
        SDL_RenderClear(_renderer);
    _drawCalls = 0;
    _fillSeconds = 0;
    _standInSeconds = 0;
    ++_frames;
    // Untextured triangles (plain-colour images, gizmos) blend by the draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Takes ownership of the texture. The id is the table index plus one, so the first entry gets 1
// and 0 never names a texture; a freed id is used before the table grows.
engine::TextureId SdlRenderBackend::Store(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (!_free.empty()) {
        const engine::TextureId id = _free.back();
        _free.pop_back();
        _textures[static_cast<size_t>(id.value - 1)] = texture;
        return id;
    }
    _textures.push_back(texture);
    return engine::TextureId{static_cast<int>(_textures.size())};
}

// Gives null for 0, for negative ids such as Unusable, for ids past the table and for released
// ones.
SDL_Texture* SdlRenderBackend::Lookup(engine::TextureId id) const {
    if (id.value <= 0 || static_cast<size_t>(id.value) > _textures.size()) return nullptr;
    return _textures[static_cast<size_t>(id.value - 1)];
}

// The emptied slot makes a second release of the same id stop at Lookup, so an id does not enter
// the free list twice.
void SdlRenderBackend::ReleaseTexture(engine::TextureId id) {
    SDL_Texture* t = Lookup(id);
    if (!t) return;
    SDL_DestroyTexture(t);
    _textures[static_cast<size_t>(id.value - 1)] = nullptr;
    _free.push_back(id);
}

engine::TextureId SdlRenderBackend::SpriteTexture(const engine::Sprite& sprite, float drawPixels) {
    SpriteTextureState& state = _sprites[&sprite];
    if (state.failed) return Unusable;
    const bool vector = sprite.GetFormat() == engine::Sprite::Format::Svg;
    const glm::vec2 authored = sprite.PixelSize();
    // The raster's longer side follows the longer side drawn on screen and the other keeps the
    // picture's proportions, so that however thin a picture is neither side exceeds MaxRaster.
    const bool other = vector && _rasteriser && !state.ownRaster;
    const int wanted = RasterBucket(drawPixels, other);
    if (state.texture && (!vector || wanted <= state.rasterSide)) return state.texture;

    const std::string file = sprite.SourceFile().string();
    if (other && wanted > StandInRaster) {
        engine::TextureId texture;
        if (FromRasteriser(state, file, authored, wanted, texture)) return texture;
        state.ownRaster = true;
    }
    SDL_Surface* surface = nullptr;
    if (vector) {
        const glm::ivec2 size = RasterSize(authored, wanted);
        surface = RasteriseHere(file, size.x, size.y);
    } else {
        surface = IMG_Load(file.c_str());
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(_renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        if (state.texture) return state.texture;  // keep the smaller raster
        std::fprintf(stderr, "skylock: cannot draw sprite %s: %s\n", file.c_str(), SDL_GetError());
        state.failed = true;
        return Unusable;
    }
    if (state.texture) ReleaseTexture(state.texture);
    state.texture = Store(texture);
    state.rasterSide = wanted;
    return state.texture;
}

bool SdlRenderBackend::FromRasteriser(SpriteTextureState& state, const std::string& file,
                                      glm::vec2 authored, int side, engine::TextureId& texture) {
    Fill& fill = state.fill;
    // A raster under way is finished at its size, unless a larger one is wanted.
    if (fill.side < side) {
        if (fill.texture) SDL_DestroyTexture(fill.texture);
        fill = {};
        fill.side = side;
        fill.size = RasterSize(authored, side);
    }
    const int w = fill.size.x, h = fill.size.y;
    if (!fill.texture) {
        const RasterAnswer answer = _rasteriser(file, w, h, fill.pixels);
        if (answer == RasterAnswer::Failed) {
            fill = {};
            return false;
        }
        if (answer == RasterAnswer::Pending) {
            texture = StandIn(state, file, authored);
            return true;
        }
        fill.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!fill.texture || fill.pixels.size() != static_cast<size_t>(w) * h * 4) {
            if (fill.texture) SDL_DestroyTexture(fill.texture);
            fill = {};
            return false;
        }
    }
    // Bands of rows while the frame's share of filling lasts: the first band of a frame always.
    const int bandRows = std::max(1, FillPixelsPerBand / w);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (fill.rows < h && (_fillSeconds == 0 || _fillSeconds < FillSecondsPerFrame)) {
        const Uint64 began = SDL_GetPerformanceCounter();
        const SDL_Rect band{0, fill.rows, w, std::min(bandRows, h - fill.rows)};
        SDL_UpdateTexture(fill.texture, &band,
                          fill.pixels.data() + static_cast<size_t>(fill.rows) * w * 4, w * 4);
        fill.rows += band.h;
        _fillSeconds += static_cast<double>(SDL_GetPerformanceCounter() - began) / frequency;
    }
    if (fill.rows < h) {
        texture = StandIn(state, file, authored);
        return true;
    }
    if (state.texture) ReleaseTexture(state.texture);
    state.texture = Store(fill.texture);
    state.rasterSide = fill.side;
    fill = {};
    texture = state.texture;
    return true;
}

engine::TextureId SdlRenderBackend::StandIn(SpriteTextureState& state, const std::string& file,
                                            glm::vec2 authored) {
    if (state.texture) return state.texture;
    if (_frames > 1 && _standInSeconds >= StandInSecondsPerFrame) return Unusable;
    const Uint64 began = SDL_GetPerformanceCounter();
    const glm::ivec2 size = RasterSize(authored, StandInRaster);
    SDL_Surface* surface = RasteriseHere(file, size.x, size.y);
    _standInSeconds += static_cast<double>(SDL_GetPerformanceCounter() - began) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(_renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) return Unusable;  // nothing until the picture comes
    state.texture = Store(texture);
    state.rasterSide = StandInRaster;
    return state.texture;
}

// The caller frees the surface, which is null on failure. IMG_LoadSizedSVG_RW leaves the stream
// open, so it is closed here.
SDL_Surface* SdlRenderBackend::RasteriseHere(const std::string& file, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

// Opens a font once for each pixel size. A failed open is stored as null too, so it is reported
// once and not tried again.
TTF_Font* SdlRenderBackend::FontFor(const engine::Font& font, int pixelSize) {
    const auto key = std::make_pair(&font, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(font.SourceFile().string().c_str(), pixelSize);
    if (!opened)
        std::fprintf(stderr, "skylock: cannot open font %s: %s\n",
                     font.SourceFile().string().c_str(), TTF_GetError());
    _fonts.emplace(key, opened);
    return opened;
}

engine::TextTexture SdlRenderBackend::RenderText(const engine::TextRequest& request,
                                                 engine::TextureId reuse) {
    // The old texture goes even when nothing new is made, so the caller must give up the id it
    // passed. On success Store hands the same id back if it was live.
    ReleaseTexture(reuse);
    if (!request.font || request.text.empty() || request.pixelSize <= 0) return {};
    TTF_Font* font = FontFor(*request.font, std::min(request.pixelSize, 1024));
    if (!font) return {};
    // SDL_ttf reads up to a terminating zero, which this copy supplies.
    _text.assign(request.text.data(), request.text.size());
    // White glyphs take the exact vertex colour when drawn, so one texture serves text of any
    // colour.
    const SDL_Color white{255, 255, 255, 255};
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    // The alignment stays set in the font, which FontFor shares between requests, so each request
    // sets its own.
    TTF_SetFontWrappedAlign(font, request.lineAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : request.lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
#endif
    SDL_Surface* surface =
        request.wrapWidth > 0
            ? TTF_RenderUTF8_Blended_Wrapped(font, _text.c_str(), white,
                                             static_cast<Uint32>(request.wrapWidth))
            : TTF_RenderUTF8_Blended(font, _text.c_str(), white);
    if (!surface) return {};
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    const glm::ivec2 size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return {};
    return {Store(texture), size};
}

// Draws a quad as one fill or copy. True means it is dealt with, even if too thin to see; false
// means nothing was drawn and DrawGeometry must use triangles.
bool SdlRenderBackend::DrawRectangle(SDL_Texture* texture, std::span<const engine::Vertex> v,
                                     std::span<const int> indices, float height) {
    static constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 ||
        !std::equal(indices.begin(), indices.end(), QuadIndices))
        return false;
    // A copy has one tint for the whole picture, so corners of differing colours need triangles.
    const engine::Color& color = v[0].color;
    for (const engine::Vertex& x : v)
        if (!(x.color == color)) return false;
    // In SDL's rows, from the top.
    glm::vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = {v[i].position.x, height - v[i].position.y};
    // Edge a runs along the quad's width and b along its height, both from corner 0.
    const glm::vec2 a = p[1] - p[0], b = p[3] - p[0];
    const float w = glm::length(a), h = glm::length(b);
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    // The edges must be perpendicular, with a tolerance that scales with size: for 100 by 50 the
    // dot product may reach 5. The last corner must also close the parallelogram.
    if (std::fabs(glm::dot(a, b)) > 1e-3f * w * h || glm::length(p[0] + a + b - p[2]) > 0.01f)
        return false;
    const Uint8 r = Channel(color.r), g = Channel(color.g), bl = Channel(color.b),
                al = Channel(color.a);
    const glm::vec2 c = (p[0] + p[2]) * 0.5f;
    // SDL turns the copy about the centre of this rectangle, so it is the unrotated quad placed
    // around the midpoint of its diagonal.
    const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // With rows counted downwards the angle is clockwise, as SDL expects: an edge pointing
    // straight down gives 90.
    const float degrees = glm::degrees(std::atan2(a.y, a.x));
    // A quad whose up runs clockwise of its right is mirrored.
    const bool mirrored = a.x * b.y - a.y * b.x > 0;
    if (!texture) {
        // A filled rectangle cannot be rotated, so a turned one goes back to be drawn as
        // triangles.
        if (std::fabs(degrees) > 1e-3f) return false;
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, r, g, bl, al);
        SDL_RenderFillRectF(_renderer, &dst);
        ++_drawCalls;
        return true;
    }
    // The picture's part: texture coordinates along the quad's own edges only.
    const glm::vec2 uv0 = v[0].uv, uv1 = v[1].uv, uv3 = v[3].uv;
    if (uv0.y != uv1.y || uv0.x != uv3.x || v[2].uv != glm::vec2(uv1.x, uv3.y)) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float u0 = std::min(uv0.x, uv1.x), u1 = std::max(uv0.x, uv1.x);
    const float t0 = std::min(uv0.y, uv3.y), t1 = std::max(uv0.y, uv3.y);
    // On a texture 128 wide, u from 0.25 to 0.5 gives x 32 and width 32; a sliver still takes at
    // least one texel.
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                       static_cast<int>(std::lround(t0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((t1 - t0) * th)))};
    // Flips are toggled, so a mirrored quad whose texture also runs upside down ends with no
    // vertical flip.
    int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (uv0.x > uv1.x) flip ^= SDL_FLIP_HORIZONTAL;
    if (uv3.y > uv0.y) flip ^= SDL_FLIP_VERTICAL;
    // The tint stays with the texture between draws, so it is set before each copy, even for
    // white.
    SDL_SetTextureColorMod(texture, r, g, bl);
    SDL_SetTextureAlphaMod(texture, al);
    SDL_RenderCopyExF(_renderer, texture, &src, &dst, degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    ++_drawCalls;
    return true;
}

void SdlRenderBackend::DrawGeometry(engine::TextureId texture,
                                    std::span<const engine::Vertex> vertices,
                                    std::span<const int> indices) {
    if (texture == Unusable) return;
    SDL_Texture* t = Lookup(texture);
    // Without this, an id whose texture was released would be drawn as a plain-colour shape.
    if (texture && !t) return;
    const float height = static_cast<float>(ScreenSize().y);
    // Rectangles (nearly everything) are copied, one call each: SDL's software triangles
    // sample a texture unevenly across the two halves of a large quad that reaches past the
    // screen, and cost two to four times a copy (bench/render_bench), so batching sprites of
    // one texture into one geometry call would make frames slower as well as torn.
    if (DrawRectangle(t, vertices, indices, height)) return;
    // Clearing keeps the buffer's capacity, and the vertices keep their order so the caller's
    // indices still fit.
    _vertices.clear();
    for (const engine::Vertex& v : vertices) {
        const engine::Color& c = v.color;
        // The engine counts rows from the bottom, SDL from the top.
        _vertices.push_back({{v.position.x, height - v.position.y},
                             {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)},
                             {v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(_renderer, t, _vertices.data(), static_cast<int>(_vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++_drawCalls;
}

// Reads the pixels back from the renderer, so call it after drawing and before presenting, when
// the frame's content is still defined.
bool SdlRenderBackend::SavePng(const std::string& file) const {
    const glm::ivec2 size = OutputSize();
    if (size.x <= 0 || size.y <= 0) return false;
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    // The whole window, bars included: reading keeps to the viewport otherwise.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    SDL_RenderSetViewport(_renderer, nullptr);
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0;
    // The viewport is put back whether or not the read worked, so later drawing stays inside the
    // game's area.
    SDL_RenderSetViewport(_renderer, &viewport);
    ok = ok && IMG_SavePNG(shot, file.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace platform::sdl
