#pragma once

#include "engine/core/color.h"

namespace engine {

// Components whose colour can be tweened (sprite renderers, UI images, labels).
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
    // The alpha alone, the colour channels kept: what SetColor(GetColor().WithAlpha(alpha))
    // does, which a target that holds its colour does in one store.
    virtual void SetAlpha(float alpha) { SetColor(GetColor().WithAlpha(alpha)); }
};

// Components with a fill amount 0..1 that can be tweened (UI images).
class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

}  // namespace engine
