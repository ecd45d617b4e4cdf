#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/tween_targets.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Painter;
class RenderSystem;

// What an interface element needs to draw itself.
struct UiDrawContext {
    Painter& painter;
    RenderSystem& render;
    float canvasScale;  // screen pixels per reference pixel
};

// Something drawn on a canvas in its element's rectangle, with a colour. A graphic that is a
// raycast target takes the pointer downs that land on it, so the elements behind it (and the
// swipe surface) do not get them.
class Graphic : public Component, public IColorTarget {
public:
    Color GetColor() const override { return _color; }
    void SetColor(const Color& color) override { _color = color; }
    void SetAlpha(float alpha) override { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // A multiplier applied when drawing (a pressed button's shade); not part of the colour.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    // Draws in `rect` (the element's units), with `toScreen` mapping them to screen pixels.
    virtual void DrawGraphic(UiDrawContext& context, const UiRect& rect,
                             const glm::mat3& toScreen) = 0;

protected:
    Color DrawColor() const {
        return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
    }
    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;

private:
    Color _tint{1, 1, 1, 1};
};

}  // namespace engine
