#pragma once
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// A first-play hint: a hand slides near the bottom of the view and pulses until dismissed,
// then fades out.
class Tutorial : public engine::Component {
public:
    static constexpr float PulseScale = 1.15f;

    void ReadFields(engine::FieldReader& r) { r.Field("_pointer", _pointer); }
    void Initialize();
    void BeginPlay();
    void Deactivate();

    bool IsActive = false;
    engine::Transform* Pointer() const { return _pointer; }
    engine::SpriteRenderer* Renderer() const { return _spriteRenderer; }

private:
    engine::Transform* _pointer = nullptr;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
};

}  // namespace game
