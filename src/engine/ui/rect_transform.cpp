/*
 * Turns anchors, pivot and size into a rectangle and a matrix, and chains those matrices up to the
 * nearest canvas to reach screen pixels. ResolveUiPlacement climbs the parents recursively and
 * places each object on the way back down. The screen queries read its result, and
 * SetScreenPosition runs the same layout backwards. Nothing is cached, so each query walks the
 * ancestors again.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

glm::mat3 LocalTrs(const Transform& t, glm::vec2 translation) {
    return UiTrs(translation, t.LocalEulerAngles().z, glm::vec2(t.LocalScale()));
}

}  // namespace

// The pivot point is interpolated between the two anchors, and the rectangle is then laid around
// it, so the pivot is the element's own origin. Example on x: parent min -960 and size 1920,
// anchors 0 and 1, pivot 0.5, size delta -40 give a0 = -960, a1 = 960, width 1880, pivot at 0 and
// rect.min = -940.
void RectTransform::Place(const UiRect& parent, UiRect& rect, glm::mat3& toParent) const {
    const glm::vec2 a0 = parent.min + _anchorMin * parent.size;
    const glm::vec2 a1 = parent.min + _anchorMax * parent.size;
    const glm::vec2 size = (a1 - a0) + _sizeDelta;
    const glm::vec2 pivotAt = a0 + (a1 - a0) * _pivot + _anchoredPosition;
    rect = {-_pivot * size, size};
    toParent = LocalTrs(GetTransform(), pivotAt);
}

void PlaceUiObject(const Transform& transform, const UiRect& parent, UiRect& rect,
                   glm::mat3& toParent) {
    if (auto* rt = transform.GetGameObject().GetComponent<RectTransform>()) {
        rt->Place(parent, rect, toParent);
        return;
    }
    rect = parent;
    toParent = LocalTrs(transform, glm::vec2(transform.LocalPosition()));
}

// The canvas test comes before the parent, so a nested canvas starts afresh from its own root. On
// false the outputs are left unwritten.
bool ResolveUiPlacement(const Transform& transform, UiRect& rect, glm::mat3& toScreen) {
    if (auto* canvas = transform.GetGameObject().GetComponent<Canvas>()) {
        rect = canvas->RootRect();
        toScreen = canvas->RootToScreen();
        return true;
    }
    const Transform* parent = transform.Parent();
    if (!parent) return false;
    UiRect parentRect;
    glm::mat3 parentToScreen;
    if (!ResolveUiPlacement(*parent, parentRect, parentToScreen)) return false;
    glm::mat3 toParent;
    PlaceUiObject(transform, parentRect, rect, toParent);
    // The right-hand matrix applies first: element to parent, then parent to screen.
    toScreen = parentToScreen * toParent;
    return true;
}

void RectTransform::ScreenCorners(glm::vec2 (&corners)[4]) const {
    UiRect rect;
    glm::mat3 toScreen;
    if (!ResolveUiPlacement(GetTransform(), rect, toScreen)) {
        for (auto& c : corners) c = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 lo = rect.min, hi = rect.Max();
    corners[0] = UiApply(toScreen, lo);
    corners[1] = UiApply(toScreen, {hi.x, lo.y});
    corners[2] = UiApply(toScreen, hi);
    corners[3] = UiApply(toScreen, {lo.x, hi.y});
}

glm::vec2 RectTransform::ScreenPosition() const {
    UiRect rect;
    glm::mat3 toScreen;
    if (!ResolveUiPlacement(GetTransform(), rect, toScreen)) return glm::vec2(0.0f);
    return UiApply(toScreen, {0, 0});
}

// Solves the pivot formula of Place for the anchored position, so the two must change together.
// Without a parent, a canvas or an invertible parent matrix the element stays where it was.
void RectTransform::SetScreenPosition(glm::vec2 screen) {
    const Transform* parent = GetTransform().Parent();
    UiRect parentRect;
    glm::mat3 parentToScreen;
    if (!parent || !ResolveUiPlacement(*parent, parentRect, parentToScreen) ||
        !UiInvertible(parentToScreen))
        return;
    const glm::vec2 local = UiApply(glm::inverse(parentToScreen), screen);
    const glm::vec2 a0 = parentRect.min + _anchorMin * parentRect.size;
    const glm::vec2 a1 = parentRect.min + _anchorMax * parentRect.size;
    _anchoredPosition = local - (a0 + (a1 - a0) * _pivot);
}

void RectTransform::ReadFields(FieldReader& reader) {
    reader.Field("anchorMin", _anchorMin);
    reader.Field("anchorMax", _anchorMax);
    reader.Field("pivot", _pivot);
    reader.Field("size", _sizeDelta);
    reader.Field("anchoredPosition", _anchoredPosition);
}

}  // namespace engine
