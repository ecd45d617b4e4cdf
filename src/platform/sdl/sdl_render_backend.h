#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/render_backend.h"
#include "platform/sdl/vector_rasteriser.h"
#include "platform/sdl/window_shape.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// Draws through an SDL_Renderer: sprites decoded on first use (vector pictures rasterised at
// the size they are drawn, again when drawn much larger), text through SDL_ttf, everything
// else as coloured triangles. The game's screen is the portrait part of the renderer's output
// (PortraitArea); the rest is drawn as black bars. The renderer must outlive the backend.
class SdlRenderBackend : public engine::IRenderBackend {
public:
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    glm::ivec2 ScreenSize() const override;
    // The renderer's whole output, and the part of it that is the game's screen.
    glm::ivec2 OutputSize() const;
    PixelRect GameArea() const;
    bool Draws() const override { return _drawing; }
    // Whether the game's frames draw: a window that runs several game frames for one picture
    // (catching up after a slow one) draws only the last.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    void BeginFrame(const engine::Color& clear) override;
    void EndFrame() override {}
    engine::TextureId SpriteTexture(const engine::Sprite& sprite, float drawPixels) override;
    engine::TextTexture RenderText(const engine::TextRequest& request,
                                   engine::TextureId reuse) override;
    void ReleaseTexture(engine::TextureId texture) override;
    void DrawGeometry(engine::TextureId texture, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices) override;

    // Writes what has been drawn since BeginFrame to a PNG file (before it is presented).
    bool SavePng(const std::string& file) const;
    // The calls that drew into the frame since BeginFrame (copies, rectangles, geometry).
    int DrawCalls() const { return _drawCalls; }

    // Largest side a vector picture is rasterised at.
    static constexpr int MaxRaster = 2048;

    // Vector pictures go to `rasteriser` first: while it works, a small raster made here
    // stands in; a picture it fails on is rasterised here from then on.
    void SetVectorRasteriser(VectorRasteriser rasteriser) { _rasteriser = std::move(rasteriser); }
    // The side of the stand-in raster shown while the other rasteriser works.
    static constexpr int StandInRaster = 128;

private:
    // The other rasteriser's picture on its way to a texture: asked for until its pixels are
    // ready, then filled into its texture a band of rows at a time.
    struct Fill {
        int side = 0;  // the longer side of the raster, 0: none under way
        glm::ivec2 size{0};
        std::vector<std::uint8_t> pixels;
        SDL_Texture* texture = nullptr;  // owned until it is filled and stored
        int rows = 0;                    // the rows filled
    };
    struct SpriteTextureState {
        engine::TextureId texture;
        int rasterSide = 0;  // the longer side of the raster
        bool failed = false;
        bool ownRaster = false;  // the other rasteriser failed on it
        Fill fill;
    };
    engine::TextureId Store(SDL_Texture* texture);
    SDL_Texture* Lookup(engine::TextureId id) const;
    TTF_Font* FontFor(const engine::Font& font, int pixelSize);
    // The other rasteriser's picture for a raster `side` long, or the texture drawn until it is
    // in place (the last raster, or a stand-in made here), in `texture`. False when the other
    // rasteriser cannot draw it.
    bool FromRasteriser(SpriteTextureState& state, const std::string& file, glm::vec2 authored,
                        int side, engine::TextureId& texture);
    // The texture in hand, or a small raster made here to stand in for the picture.
    engine::TextureId StandIn(SpriteTextureState& state, const std::string& file,
                              glm::vec2 authored);
    // The picture rasterised here at `width`×`height`, or null.
    SDL_Surface* RasteriseHere(const std::string& file, int width, int height);
    // Draws a quad that is a rectangle with a plain part of its texture; false for others.
    bool DrawRectangle(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices, float height);

    SDL_Renderer* _renderer;
    std::vector<SDL_Texture*> _textures;  // by id - 1; null when free
    std::vector<engine::TextureId> _free;
    std::unordered_map<const engine::Sprite*, SpriteTextureState> _sprites;
    std::map<std::pair<const engine::Font*, int>, TTF_Font*> _fonts;
    std::vector<SDL_Vertex> _vertices;
    std::string _text;  // NUL-terminated copy of the text being rendered
    int _drawCalls = 0;
    VectorRasteriser _rasteriser;
    double _fillSeconds = 0;     // spent filling textures in this frame
    double _standInSeconds = 0;  // spent making stand-ins in this frame
    int _frames = 0;             // begun
    bool _drawing = true;
};

}  // namespace platform::sdl
