#pragma once

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class FieldReader;

// An orthographic view along +z from the object's position; the view does not rotate. Its
// aspect follows the screen. Screen points are pixels from the bottom-left corner; their z is
// the depth in front of the camera, in world units.
class Camera : public Component {
public:
    // The first active camera flagged main, or nullptr.
    static Camera* Main();

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Width over height of the screen.
    float Aspect() const;
    bool IsMain() const { return _main; }
    void SetMain(bool main) { _main = main; }
    const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { _background = color; }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    void ReadFields(FieldReader& reader);
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 ScreenSize() const;

    float _orthographicSize = 5.0f;
    bool _main = false;
    Color _background{0.2f, 0.3f, 0.45f, 1.0f};
};

}  // namespace engine
