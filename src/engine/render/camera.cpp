/*
 * Converts between world units and screen pixels for an unrotated orthographic view, and registers
 * the camera with the render system while it is enabled. Both conversions rest on PixelsPerUnit,
 * which is recomputed from the current screen height on each call, so a resize needs no
 * notification.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

Camera* Camera::Main() {
    RenderSystem* system = RenderSystem::Current();
    return system ? system->MainCamera() : nullptr;
}

glm::vec2 Camera::ScreenSize() const {
    RenderSystem* system = GetGameObject().GetEngine().GetSystem<RenderSystem>();
    const glm::ivec2 size = system ? system->ScreenSize() : glm::ivec2(0);
    // A screen shrunk to nothing still gives finite conversions.
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

float Camera::Aspect() const {
    const glm::vec2 s = ScreenSize();
    return s.x / s.y;
}

float Camera::PixelsPerUnit() const {
    // The orthographic size is half the visible height: size 5 on a 960-pixel-high screen gives
    // 960 / 10 = 96 pixels per unit. The floor keeps the division finite, since
    // SetOrthographicSize accepts zero and negative values.
    const float size = _orthographicSize > 1e-6f ? _orthographicSize : 1e-6f;
    return ScreenSize().y / (2.0f * size);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + screen.x * 0.5f, (world.y - eye.y) * ppu + screen.y * 0.5f,
            world.z - eye.z};
}

// Undoes WorldToScreenPoint step by step, so a change to one must be mirrored in the other.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& point) const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {(point.x - screen.x * 0.5f) / ppu + eye.x, (point.y - screen.y * 0.5f) / ppu + eye.y,
            eye.z + point.z};
}

void Camera::ReadFields(FieldReader& reader) {
    reader.Field("orthographicSize", _orthographicSize);
    reader.Field("main", _main);
    reader.Field("backgroundColor", _background);
    if (_orthographicSize <= 0) reader.Fail("orthographicSize", "must be greater than 0");
}

void Camera::OnEnable() {
    if (auto* system = GetGameObject().GetEngine().GetSystem<RenderSystem>())
        system->AddCamera(*this);
}

// The render system keeps a plain pointer to the camera, so it has to be withdrawn here.
void Camera::OnDisable() {
    if (auto* system = GetGameObject().GetEngine().GetSystem<RenderSystem>())
        system->RemoveCamera(*this);
}

}  // namespace engine
