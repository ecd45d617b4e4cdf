#pragma once
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The crosshair. While a lock is timing it swells, pulses and takes the attack colours; it
// returns to its resting scale and colour when the lock is lost or an attack fired.
class CarCursor : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Initialize(float scaleAnimateDelay);

    void BeginScaleAnimate();
    void StopScaleAnimate();
    void Attack();
    void DeAttack();

    const glm::vec3& DefaultScale() const { return _defaultScale; }
    const engine::Color& DefaultColor() const { return _defaultColor; }
    const std::vector<engine::Color>& AttackColors() const { return _attackColor; }
    engine::SpriteRenderer* Renderer() const { return _spriteRenderer; }

private:
    std::vector<engine::Color> _attackColor;
    float _scaleAnimateDelay = 0.3f;
    engine::Transform* _transform = nullptr;
    glm::vec3 _defaultScale{1.0f};
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Color _defaultColor;
};

}  // namespace game
