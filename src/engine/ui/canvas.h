#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class FieldReader;

// The root of a screen-space interface. Its children are laid out in reference pixels. With a
// reference size (the field "referenceSize", the screen the interface was drawn for) they are
// scaled by min(width / reference width, height / reference height): the whole reference area
// always fits on the screen, and the spare length of the other side widens the canvas. Without
// one (a side of 0 or less), a reference pixel is a screen pixel. Canvases are drawn over the
// world by sorting order, lower first.
class Canvas : public Component {
public:
    glm::vec2 ReferenceSize() const { return _referenceSize; }
    void SetReferenceSize(glm::vec2 size) { _referenceSize = size; }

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
    glm::vec2 _referenceSize{0.0f};
    int _sortingOrder = 0;
};

}  // namespace engine
