#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class FieldReader;

// The placement of an interface element inside its parent's rectangle. Its anchors are
// fractions of the parent rectangle (equal anchors: a point; apart: a stretch); `size` is
// added to the anchors' span; the pivot (a fraction of the element) sits at the anchor point
// moved by `anchoredPosition`. Units are the canvas's reference pixels. The object's local
// scale and z rotation then apply around the pivot, to the element and its whole subtree.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(glm::vec2 pivot) { _pivot = pivot; }
    void SetSizeDelta(glm::vec2 size) { _sizeDelta = size; }
    void SetAnchoredPosition(glm::vec2 position) { _anchoredPosition = position; }
    // Fills the parent rectangle exactly.
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        _sizeDelta = {0, 0};
        _anchoredPosition = {0, 0};
    }

    // Lays the element out in `parent` (the parent's rectangle in the parent's units): its own
    // rectangle, around its pivot, and the matrix from its units to the parent's.
    void Place(const UiRect& parent, UiRect& rect, glm::mat3& toParent) const;

    // The element's corners on the screen (bottom-left, bottom-right, top-right, top-left);
    // all at the origin when it is not under a canvas.
    void ScreenCorners(glm::vec2 (&corners)[4]) const;
    // Where the pivot is on the screen, in pixels from the bottom-left.
    glm::vec2 ScreenPosition() const;
    // Moves the element (by its anchored position) so that its pivot is at a screen point.
    void SetScreenPosition(glm::vec2 screen);

    void ReadFields(FieldReader& reader);

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _anchoredPosition{0.0f};
};

class Transform;

// Where any object under a canvas lies: its rectangle and the matrix from its units to screen
// pixels. Objects without a RectTransform take their parent's rectangle and their local
// position, rotation and scale. False when no canvas is above the object.
bool ResolveUiPlacement(const Transform& transform, UiRect& rect, glm::mat3& toScreen);
// The placement of one object inside its parent's rectangle.
void PlaceUiObject(const Transform& transform, const UiRect& parent, UiRect& rect,
                   glm::mat3& toParent);

}  // namespace engine
