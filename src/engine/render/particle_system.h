#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"

namespace engine {

class FieldReader;
class Sprite;

// Emits sprites that fly off from the object, shrink or grow, fade and die: explosions (a
// burst) and trails (continuous emission). Particles are simulated in scaled game time and
// stay where they were emitted in the world, so a moving emitter leaves a trail. A system
// never holds more than its capacity; emission beyond it is dropped.
class ParticleSystem : public Renderer {
public:
    struct Settings {
        const Sprite* sprite = nullptr;
        Color color{1, 1, 1, 1};
        bool fadeOut = true;             // alpha falls to 0 over each particle's life
        glm::vec2 lifetime{0.5f, 1.0f};  // seconds, drawn uniformly in [x, y]
        glm::vec2 speed{1.0f, 2.0f};     // world units per second
        glm::vec2 size{1.0f, 1.0f};      // start and end scale of the sprite
        float spread = 360.0f;           // degrees of the cone around the object's up
        float rate = 0.0f;               // particles per second while emitting
        int burst = 0;                   // particles emitted at once by Play
        float duration = 0.0f;           // seconds of emission; 0: until Stop
        bool playOnAwake = false;
        int capacity = 128;
    };

    const Settings& GetSettings() const { return _settings; }
    void SetSettings(const Settings& settings);

    // Starts emitting (and emits the burst); a running system restarts its emission.
    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // Advances the particles by `dt` seconds (the component does this every frame).
    void Simulate(float dt);

    void ReadFields(FieldReader& reader);
    void Awake() override;
    void Update() override;
    void Draw(Painter& painter, const Camera& camera) override;

private:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float life;
    };
    void Emit(int count);
    float Draw01() { return _random.Unit(); }

    Settings _settings;
    std::vector<Particle> _particles;
    RandomGenerator _random{0x5eed5eedULL};
    bool _emitting = false;
    float _emitElapsed = 0.0f;
    float _emitDebt = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace engine
