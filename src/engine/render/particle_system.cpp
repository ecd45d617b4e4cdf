/*
 * Simulates and draws a pool of short-lived sprites. Each Update passes the frame's time to
 * Simulate, which ages and moves the particles, then works out how many new ones the rate owes and
 * has Emit add them; Play calls Emit directly for the burst. Draw only reads the pool, deriving
 * size and alpha from each particle's age. Random values come from the system's own generator, so
 * emission leaves the shared sequence alone.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void ParticleSystem::SetSettings(const Settings& settings) {
    _settings = settings;
    _settings.capacity = std::max(_settings.capacity, 0);
    // The clamp above must come first, as a negative capacity would become a huge size_t here.
    _particles.reserve(static_cast<size_t>(_settings.capacity));
}

void ParticleSystem::Play() {
    _emitting = true;
    _emitElapsed = 0.0f;
    _emitDebt = 0.0f;
    Emit(_settings.burst);
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Clear() {
    _emitting = false;
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = GetTransform().Position();
    const glm::vec3 up = GetTransform().Up();
    const float base = std::atan2(up.y, up.x);
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.capacity; ++i) {
        // The draw is centred on 0, so a spread of 90 degrees reaches at most 45 to either side of
        // up.
        const float angle = base + glm::radians(_settings.spread) * (Draw01() - 0.5f);
        const float speed = _settings.speed.x + (_settings.speed.y - _settings.speed.x) * Draw01();
        const float life =
            _settings.lifetime.x + (_settings.lifetime.y - _settings.lifetime.x) * Draw01();
        // The floor on life keeps Draw's division by it valid when the lifetime range starts at 0.
        _particles.push_back({glm::vec2(origin),
                              speed * glm::vec2(std::cos(angle), std::sin(angle)), 0.0f,
                              std::max(life, 1e-3f)});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so that particle is still aged in
            // this step. Removal is cheap but does not keep the order of the pool.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_emitting) return;
    float emitTime = dt;
    if (_settings.duration > 0) {
        // Only the part of the step inside the duration emits: with duration 1, 0.9 elapsed and dt
        // 0.25, emitTime is about 0.1. That last share is still emitted below although _emitting
        // is already false.
        emitTime = std::min(dt, _settings.duration - _emitElapsed);
        _emitElapsed += dt;
        if (_emitElapsed >= _settings.duration) _emitting = false;
    }
    if (_settings.rate > 0 && emitTime > 0) {
        _emitDebt += _settings.rate * emitTime;
        // A hair of slack so that 0.02 s steps at 50 per second really make one each.
        const int count = static_cast<int>(_emitDebt + 1e-4f);
        // The fraction carries over: 1.5 owed emits 1 and keeps 0.5. The slack can count a
        // particle slightly early, hence the floor at 0.
        _emitDebt = std::max(0.0f, _emitDebt - static_cast<float>(count));
        Emit(count);
    }
}

void ParticleSystem::ReadFields(FieldReader& reader) {
    Settings& s = _settings;
    reader.Field("sprite", s.sprite);
    reader.Field("color", s.color);
    reader.Field("fadeOut", s.fadeOut);
    reader.Field("lifetime", s.lifetime);
    reader.Field("speed", s.speed);
    reader.Field("size", s.size);
    reader.Field("spread", s.spread);
    reader.Field("rate", s.rate);
    reader.Field("burst", s.burst);
    reader.Field("duration", s.duration);
    reader.Field("playOnAwake", s.playOnAwake);
    reader.Field("capacity", s.capacity);
    reader.Field("sortingOrder", _sortingOrder);
    if (s.capacity < 0 || s.capacity > 100000) reader.Fail("capacity", "must be within 0..100000");
    if (s.lifetime.x < 0 || s.lifetime.y < s.lifetime.x)
        reader.Fail("lifetime", "must be [min, max] with 0 <= min <= max");
    SetSettings(s);
}

void ParticleSystem::Awake() {
    // Covers a system still on its default settings, which never passed through SetSettings.
    _particles.reserve(static_cast<size_t>(_settings.capacity));
    if (_settings.playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Draw(Painter& painter, const Camera& camera) {
    if (!_settings.sprite) return;
    const float z = GetTransform().Position().z;
    for (const Particle& p : _particles) {
        // Simulate removes particles once age reaches life, so t stays below 1.
        const float t = p.age / p.life;
        const float scale = _settings.size.x + (_settings.size.y - _settings.size.x) * t;
        Color c = _settings.color;
        if (_settings.fadeOut) c.a *= 1.0f - t;
        glm::mat4 m(scale);
        // The whole column is replaced because glm::mat4(scale) also puts scale in the corner,
        // where w must be 1.
        m[3] = glm::vec4(p.position, z, 1.0f);
        DrawWorldSprite(painter, camera, *_settings.sprite, m, c);
    }
}

}  // namespace engine
