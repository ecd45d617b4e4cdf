#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace engine {
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class IPoolService;

// A burst where a target was: the fireball swells and fades, debris flies out, and a scorch
// mark with the target's wreck stays on the ground and fades over a few seconds; then the
// object goes back to its pool, or removes itself when it came from none.
class Explosion : public engine::Component {
public:
    static constexpr const char* PoolName = "Explosion";

    void ReadFields(engine::FieldReader& r);
    // An explosion made on its own plays as soon as it starts.
    void Start() override;
    // What the next burst leaves on the ground: the broken sprite of what blew up, turned as
    // it stood; none leaves the scorch alone.
    void SetWreck(const engine::Sprite* wreck, const glm::quat& rotation);
    // Plays the burst from the beginning where the object stands; at its end the object is
    // returned to `pool` under PoolName, or destroyed when `pool` is null.
    void Play(IPoolService* pool);
    // How long a burst keeps the object, the scorch's fade included.
    float Lifetime() const;

    engine::SpriteRenderer* Scorch() const { return _scorch; }
    engine::SpriteRenderer* Wreck() const { return _wreck; }
    engine::ParticleSystem* Debris() const { return _debris; }

private:
    void Finish();
    // The sprite that swells and fades: the fireball child, else the object's own sprite.
    engine::SpriteRenderer* Fireball() const;
    void PlayMark(engine::SpriteRenderer* mark, float alpha);

    IPoolService* _pool = nullptr;
    bool _played = false;
    float _duration = 0.6f;
    float _startScale = 0.5f;
    float _endScale = 1.2f;
    engine::SpriteRenderer* _fireball = nullptr;
    engine::ParticleSystem* _debris = nullptr;
    engine::SpriteRenderer* _scorch = nullptr;
    engine::SpriteRenderer* _wreck = nullptr;
    float _scorchSeconds = 0.0f;  // how long the scorch and the wreck take to fade away
    float _scorchAlpha = 0.8f;
    const engine::Sprite* _wreckSprite = nullptr;
    glm::quat _wreckRotation{1, 0, 0, 0};
};

}  // namespace game
