#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string_view>

#include "engine/core/color.h"

namespace engine {

class Sprite;
class Font;

// The screen a platform opens when it is given no size: a portrait phone's, at half its pixels.
inline constexpr int DefaultScreenWidth = 540;
inline constexpr int DefaultScreenHeight = 960;

// A texture owned by a backend, numbered by it; the default id is no texture (geometry drawn
// in plain colour).
struct TextureId {
    int value = 0;
    constexpr TextureId() = default;
    constexpr explicit TextureId(int v) : value(v) {}
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(TextureId, TextureId) = default;
};

// One corner of a triangle: screen pixels from the bottom-left corner, texture coordinates
// from the picture's top-left corner, and a colour that tints the texture.
struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    Color color;
};

struct TextRequest {
    const Font* font = nullptr;
    int pixelSize = 0;
    std::string_view text;
    int wrapWidth = 0;  // pixels; 0: one line per line of the text
    int lineAlign = 0;  // how lines of several line text sit: 0 left, 1 centre, 2 right
};

struct TextTexture {
    TextureId texture;
    glm::ivec2 size{0};  // pixels
};

// What the engine needs of a drawing backend. The engine works out every triangle; a backend
// only keeps textures and fills triangles, so a new platform is small.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    // The drawable area in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // False for a backend that never shows anything (headless): the engine then skips
    // building frames.
    virtual bool Draws() const { return true; }

    virtual void BeginFrame(const Color& clear) = 0;
    virtual void EndFrame() = 0;

    // The texture of a sprite that is about to be drawn `drawPixels` pixels across at most;
    // a vector picture may be rasterised again when it is drawn much larger than before.
    virtual TextureId SpriteTexture(const Sprite& sprite, float drawPixels) = 0;
    // Renders white text into a new texture; `reuse` (if not 0) is released first.
    virtual TextTexture RenderText(const TextRequest& request, TextureId reuse) = 0;
    virtual void ReleaseTexture(TextureId texture) = 0;

    // Fills triangles (three indices each) with a texture, or in plain colour with texture 0.
    virtual void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
};

}  // namespace engine
