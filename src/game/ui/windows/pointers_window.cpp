/*
 * Keeps a list of target and arrow pairs and, on each fixed step, projects every target to the
 * screen and moves its arrow. Each pair carries a two-state flag, and arrows are shown or hidden
 * only when that flag flips, so the flag and the arrow's active state have to change together.
 * Initialize fetches the camera and starts with one pair, for the parent of the cars. Arrows and
 * targets are held weakly, so a pair whose objects are gone is passed over.
 */
#include "game/ui/windows/pointers_window.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/required.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/cars.h"

namespace game {

PointerElement::PointerElement(engine::RectTransform* pointer, PointerState pointerState,
                               engine::Transform* target)
    : _pointer(pointer), _pointerState(pointerState) {
    SetTarget(target);
}

PointerElement PointerElement::CreateInstance(engine::RectTransform* pointer,
                                              PointerState pointerState,
                                              engine::Transform* target) {
    return PointerElement(pointer, pointerState, target);
}

engine::Transform* PointerElement::Target() const {
    engine::GameObject* object = _target.Get();
    return object ? &object->GetTransform() : nullptr;
}

void PointerElement::SetTarget(engine::Transform* target) {
    // The reference is to the game object, not the transform, and Target() goes back through it,
    // so a destroyed target reads as nullptr. Passing nullptr clears the target.
    _target.Reset(target ? &target->GetGameObject() : nullptr);
}

void PointersWindow::ReadFields(engine::FieldReader& reader) {
    reader.Field("_borderSize", _borderSize);
    reader.Field("_pointerTemplate", _pointerTemplate);
    reader.Field("_pointersParent", _pointersParent);
}

void PointersWindow::Initialize() {
    WindowBase::Initialize();
    _camera.Reset(engine::Camera::Main());
    engine::Engine& engine = GetGameObject().GetEngine();
    // An arrow is placed on the screen's edge by its rect.
    if (_pointerTemplate)
        engine::RequireRootComponent<engine::RectTransform>(engine, *_pointerTemplate);
    // The window is made while the level controller wakes, possibly before the spawner's own
    // creation hooks have run: look among all the scene's objects when no live one is found.
    Cars* cars = engine.FindObjectOfType<Cars>();
    // Without a Cars object or its parent, the window simply starts with no pointers.
    if (!cars) cars = engine.FindAnyOfType<Cars>();
    if (cars && cars->CarsParent()) AddPointer(*cars->CarsParent());
}

void PointersWindow::AddPointer(engine::Transform& target) {
    if (!_pointerTemplate) return;
    // With no parent assigned, arrows become children of the window itself.
    engine::Transform* parent = _pointersParent ? _pointersParent : &GetTransform();
    engine::GameObject& arrow = GetGameObject().GetEngine().Instantiate(*_pointerTemplate, parent);
    auto* pointer = arrow.GetComponent<engine::RectTransform>();
    if (!pointer) return;
    // The record starts as OnTheScreen and the arrow is hidden just below to match. A target that
    // is already out of view is then picked up as a change on the next fixed step, which shows the
    // arrow.
    _pointers.push_back(
        PointerElement::CreateInstance(pointer, PointerState::OnTheScreen, &target));
    Hide(*pointer);
}

void PointersWindow::RemovePointer(const engine::Transform& target) {
    // Targets are compared by address. Adding the same target twice makes two records, and one
    // call removes only the earlier. Erasing invalidates the iterator, so the loop has to end
    // there.
    for (auto it = _pointers.begin(); it != _pointers.end(); ++it)
        if (it->Target() == &target) {
            _pointers.erase(it);
            return;
        }
}

void PointersWindow::Show(engine::RectTransform& pointer) {
    pointer.GetGameObject().SetActive(true);
}

void PointersWindow::Hide(engine::RectTransform& pointer) {
    pointer.GetGameObject().SetActive(false);
}

void PointersWindow::FixedUpdate() {
    for (PointerElement& element : _pointers) CalculatePointer(element);
}

// Moves one pair through its two states. A target that leaves at step 1 gets its arrow activated
// and the flag set; from step 2 the arrow is placed and turned each time; the step that finds the
// target back inside hides it and resets the flag.
void PointersWindow::CalculatePointer(PointerElement& element) {
    engine::Camera* camera = _camera.Get();
    engine::RectTransform* pointer = element.Pointer();
    engine::Transform* target = element.Target();
    // A pair missing its arrow or target stays in the list and is skipped at every step.
    if (!camera || !pointer || !target) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target->Position());
    if (element.GetPointerState() == PointerState::OffScreen) {
        if (!IsOffScreen(screen)) {
            Hide(*pointer);
            element.SetPointerState(PointerState::OnTheScreen);
        }
        // Placed one last time even when it has just been hidden.
        const glm::vec3 border = AttachToScreenBorder(screen, *pointer);
        pointer->SetScreenPosition({border.x, border.y});
    } else if (IsOffScreen(screen)) {
        // Shown now, placed from the next step on.
        Show(*pointer);
        element.SetPointerState(PointerState::OffScreen);
    }
}

bool PointersWindow::IsOffScreen(const glm::vec3& s) const {
    const float b = _borderSize;
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    // On a 1920 by 1080 screen with a border of 50, x counts as inside only strictly between 50
    // and 1870, and y between 50 and 1030. The bounds match the clamping in AttachToScreenBorder,
    // so an off-screen point always meets at least one of its rules.
    return s.x <= b || s.y <= b || s.x >= width - b || s.y >= height - b;
}

glm::vec3 PointersWindow::AttachToScreenBorder(const glm::vec3& s,
                                               engine::RectTransform& pointer) const {
    const float b = _borderSize;
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    engine::Transform& arrow = pointer.GetTransform();
    // With the same numbers, (2000, 1200) first becomes x = 1870 at angle 0, then y = 1030 at
    // angle 90, and the arrow ends in that corner at 90. A point inside meets no rule and comes
    // back unchanged, leaving the rotation as it was; z is never altered.
    glm::vec3 point = s;
    // Each rule sees the coordinate the previous one left; beyond a corner the vertical rule
    // writes last, so the arrow sits in the corner pointing up or down.
    if (point.x <= b) {
        arrow.SetLocalEulerAngles({0, 0, 180});
        point.x = b;
    }
    if (point.x >= width - b) {
        arrow.SetLocalEulerAngles({0, 0, 0});
        point.x = width - b;
    }
    if (point.y <= b) {
        arrow.SetLocalEulerAngles({0, 0, -90});
        point.y = b;
    }
    if (point.y >= height - b) {
        arrow.SetLocalEulerAngles({0, 0, 90});
        point.y = height - b;
    }
    return point;
}

}  // namespace game
