#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class FieldReader;

// The root of a screen-space interface. Its children are laid out in reference pixels of a
// 1080 x 1920 portrait screen, scaled by min(width / 1080, height / 1920): the whole reference
// area always fits on the screen, and the spare length of the other side widens the canvas.
// Canvases are drawn over the world by sorting order, lower first.
class Canvas : public Component {
public:
    static constexpr glm::vec2 ReferenceSize{1080.0f, 1920.0f};

    // Screen pixels per reference pixel.
    float ScaleFactor() const;
    // The whole screen, in reference pixels, from the bottom-left corner.
    UiRect RootRect() const;
    // From reference pixels of the root to screen pixels.
    glm::mat3 RootToScreen() const;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void ReadFields(FieldReader& reader);
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 Screen() const;
    int _sortingOrder = 0;
};

}  // namespace engine
