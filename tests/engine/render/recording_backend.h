/*
 * Takes the place of a screen by copying each draw call into plain vectors that a test can read
 * after the frame. Draws are kept in call order and cleared when the next frame begins, whereas
 * texts, wrap widths, texture ids and counters build up over the backend's life. Tests match a
 * draw to its sprite through the id that SpriteTexture handed out.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/render/sprite.h"

namespace rendertest {

// A backend that keeps every triangle list it is given, for tests that check what is drawn.
class RecordingBackend : public engine::IRenderBackend {
public:
    struct Draw {
        engine::TextureId texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
        // Sum of the triangles' areas, in square pixels.
        float Area() const {
            float area = 0;
            // Half the cross product of two edges; abs makes the winding irrelevant. Corners
            // (0,0), (4,0), (0,3) give 6. Overlapping triangles count twice.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const glm::vec2 a = vertices[indices[i]].position,
                                b = vertices[indices[i + 1]].position,
                                c = vertices[indices[i + 2]].position;
                area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            }
            return area;
        }
        glm::vec2 Min() const {
            // Starts far outside any screen so the first vertex replaces it; with no vertices this
            // value is returned.
            glm::vec2 m(1e30f);
            for (auto& v : vertices) m = glm::min(m, v.position);
            return m;
        }
        glm::vec2 Max() const {
            glm::vec2 m(-1e30f);
            for (auto& v : vertices) m = glm::max(m, v.position);
            return m;
        }
    };

    glm::ivec2 size{540, 960};
    std::vector<Draw> draws;  // of the last frame
    std::map<const engine::Sprite*, engine::TextureId> spriteTextures;
    std::vector<std::string> renderedTexts;
    std::vector<int> wrapWidths;  // of each text rendered
    int released = 0;
    int frames = 0;
    engine::Color clear{};

    glm::ivec2 ScreenSize() const override { return size; }
    void BeginFrame(const engine::Color& c) override {
        draws.clear();
        clear = c;
        ++frames;
    }
    void EndFrame() override {}
    engine::TextureId SpriteTexture(const engine::Sprite& sprite, float) override {
        // A known sprite keeps its id. A new one takes the map's size after insertion, so ids run
        // 1, 2, 3.
        auto [it, added] = spriteTextures.emplace(&sprite, engine::TextureId{});
        if (added) it->second = engine::TextureId{static_cast<int>(spriteTextures.size())};
        return it->second;
    }
    engine::TextTexture RenderText(const engine::TextRequest& r, engine::TextureId reuse) override {
        // Handing over an old texture for reuse counts as giving it back, just like
        // ReleaseTexture.
        if (reuse) ++released;
        renderedTexts.emplace_back(r.text);
        wrapWidths.push_back(r.wrapWidth);
        // Text ids start at 1001, apart from the low sprite ids. Four characters at pixel size 20
        // measure 40 x 20.
        return {engine::TextureId{1000 + static_cast<int>(renderedTexts.size())},
                {static_cast<int>(r.text.size()) * r.pixelSize / 2, r.pixelSize}};
    }
    void ReleaseTexture(engine::TextureId) override { ++released; }
    void DrawGeometry(engine::TextureId t, std::span<const engine::Vertex> v,
                      std::span<const int> i) override {
        draws.push_back({t, {v.begin(), v.end()}, {i.begin(), i.end()}});
    }
};

}  // namespace rendertest
