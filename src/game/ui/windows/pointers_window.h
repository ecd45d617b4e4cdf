#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/window_base.h"

namespace engine {
class Camera;
class FieldReader;
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace game {

enum class PointerState { OnTheScreen = 0, OffScreen = 1 };

// One tracked target and its arrow on the screen's edge.
class PointerElement {
public:
    PointerElement(engine::RectTransform* pointer, PointerState pointerState,
                   engine::Transform* target);
    static PointerElement CreateInstance(engine::RectTransform* pointer, PointerState pointerState,
                                         engine::Transform* target);

    // The arrow, or nullptr once its object is gone.
    engine::RectTransform* Pointer() const { return _pointer.Get(); }
    void SetPointer(engine::RectTransform* pointer) { _pointer.Reset(pointer); }
    // OffScreen while the arrow is meant to be shown.
    PointerState GetPointerState() const { return _pointerState; }
    void SetPointerState(PointerState state) { _pointerState = state; }
    // The tracked object's transform, or nullptr once the object is gone.
    engine::Transform* Target() const;
    void SetTarget(engine::Transform* target);

private:
    engine::Handle<engine::RectTransform> _pointer;
    PointerState _pointerState;
    engine::Handle<engine::GameObject> _target;
};

// Arrows on the screen's edge towards targets that are out of view. Every fixed step each
// target's screen point is tested against a margin of _borderSize pixels (the margin counts as
// off screen); an arrow shows when its target leaves, slides along the edge pointing out
// towards it, and hides when it comes back. The screen size is read at every step, so a
// resized window takes effect at once.
class PointersWindow : public WindowBase {
public:
    void ReadFields(engine::FieldReader& reader);
    // Tracks the formation: the parent that carries the scene's cars.
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::Pointer; }
    void FixedUpdate() override;

    // A new hidden arrow for `target`.
    void AddPointer(engine::Transform& target);
    // Stops tracking `target` (its first record); the arrow is left as it is.
    void RemovePointer(const engine::Transform& target);
    static void Show(engine::RectTransform& pointer);
    static void Hide(engine::RectTransform& pointer);

    // Whether a screen point lies outside the inner rectangle or on its border.
    bool IsOffScreen(const glm::vec3& screenPoint) const;
    // Clamps the point into the inner rectangle and turns the arrow towards the edge it is
    // clamped to; a corner ends on the vertical edge's direction.
    glm::vec3 AttachToScreenBorder(const glm::vec3& screenPoint,
                                   engine::RectTransform& pointer) const;

    const std::vector<PointerElement>& Pointers() const { return _pointers; }
    float BorderSize() const { return _borderSize; }

private:
    void CalculatePointer(PointerElement& element);

    float _borderSize = 50.0f;
    const engine::Template* _pointerTemplate = nullptr;
    engine::Transform* _pointersParent = nullptr;
    std::vector<PointerElement> _pointers;
    // The arrows sit on a screen-space canvas and are placed by screen point, so the camera
    // that sees the targets is the only one needed.
    engine::Handle<engine::Camera> _camera;
};

}  // namespace game
