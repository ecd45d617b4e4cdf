#pragma once

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/tween_targets.h"
#include "engine/render/renderer.h"

namespace engine {

class FieldReader;
class Sprite;

// A box in world units, axis aligned.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

// Draws a sprite centred on its object, tinted by a colour with alpha.
class SpriteRenderer : public Renderer, public IColorTarget {
public:
    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    Color GetColor() const override { return _color; }
    void SetColor(const Color& color) override { _color = color; }
    void SetAlpha(float alpha) override { _color.a = alpha; }

    // The sprite's own bounds: centred on the object, its size in world units at scale 1.
    Bounds SpriteBounds() const;
    // The box the drawn sprite covers in the world, with the object's placement.
    Bounds WorldBounds() const;

    void ReadFields(FieldReader& reader);
    void Draw(Painter& painter, const Camera& camera) override;

private:
    const Sprite* _sprite = nullptr;
    Color _color{1, 1, 1, 1};
};

// Draws a sprite with a transform matrix as seen by a camera; shared by sprites and particles.
void DrawWorldSprite(Painter& painter, const Camera& camera, const Sprite& sprite,
                     const glm::mat4& localToWorld, const Color& color);

}  // namespace engine
