#pragma once

#include <string_view>

#include "engine/core/tween_targets.h"
#include "engine/render/render_backend.h"
#include "engine/ui/graphic.h"

namespace engine {

class FieldReader;
class Sprite;

// A sprite, or a plain colour when it has none, stretched over its element; optionally only a
// part of it is shown (a progress bar, a radial timer).
class Image : public Graphic, public IFillTarget {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    // Where the fill starts: Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float GetFillAmount() const override { return _fillAmount; }
    // Kept within 0..1.
    void SetFillAmount(float amount) override;

    void ReadFields(FieldReader& reader);
    void DrawGraphic(UiDrawContext& context, const UiRect& rect,
                     const glm::mat3& toScreen) override;

private:
    void DrawRadial(UiDrawContext& context, TextureId texture, const UiRect& rect,
                    const glm::mat3& toScreen, const Color& color);

    const Sprite* _sprite = nullptr;
    FillMethod _fillMethod = FillMethod::None;
    FillOrigin _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

// Reads a fill method from its name in a resource file ("None", "Horizontal", "Vertical",
// "Radial"; no text is None).
bool ParseEnumName(std::string_view name, Image::FillMethod& out);

}  // namespace engine
