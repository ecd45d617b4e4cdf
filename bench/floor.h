#pragma once

// The floor of the reference workload: the same work as reference_bench's scene, written as
// plain arrays in one loop with no engine, so that a run can print the engine's frame as a
// multiple of the least that work can cost on the machine.
//
// Per fixed step (0.02 s): the camera holder's and the group's drift toward random points (the
// same generator, seed and draws as the scene), and for every car the same fade and turn starts
// under the same rule (restart: a new turn every step, earlier turns running on; game: a turn
// kept while it heads the same way, a fade-out kept while it runs). Per frame (1/60 s): every
// running tween advanced with its ease (turns by the shortest angle, out-quad; the track fades;
// the crosshair's scale and alpha pulses), one sine and cosine per car for its pose, its box's
// bounds, the point query under the crosshair by brute force over the boxes, the HUD's text.

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace floor_bench {

class Floor {
public:
    Floor(int carCount, bool gameRule) : _game(gameRule) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(carCount))));
        _cars.resize(static_cast<size_t>(carCount));
        for (int i = 0; i < carCount; ++i) {
            Car& c = _cars[static_cast<size_t>(i)];
            c.localX = static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1);
            c.localY = static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1);
        }
        _turns.reserve(static_cast<size_t>(carCount) * 20);
        _holder.target = NextPoint();
        _group.target = NextPoint();
    }

    void Frame() {
        ++_frames;
        _accumulator += FrameSeconds;
        while (_accumulator + 1e-9 >= StepSeconds) {
            _accumulator -= StepSeconds;
            FixedStep();
        }
        Advance(FrameSeconds);
        Poses();
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(_frames % 1000));
        _text = text[0];
    }

    long turnsStarted = 0;
    long turnsDone = 0;
    long fadesStarted = 0;
    size_t RunningTweens() const {
        size_t n = _turns.size() + 2;
        for (const Car& c : _cars) n += c.out.running + c.in.running;
        return n;
    }
    int found = -1;  // the car under the crosshair in the last frame, or -1

private:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    static constexpr double StepSeconds = 0.02;
    static constexpr float DriftSpeed = 0.5f;
    static constexpr float PointReached = 0.2f;
    static constexpr float AreaHalf = 5.0f;
    static constexpr float TurnSeconds = 0.3f;
    static constexpr float HalfWidth = 0.25f, HalfHeight = 0.45f;

    struct Mover {
        struct Point {
            float x, y;
        };
        float x = 0, y = 0;
        Point target{0, 0};
    };
    struct Fade {
        float from = 0, to = 0, time = 0, duration = 0;
        long created = 0;  // a tween first moves in the frame after the one it began in
        bool running = false;
    };
    struct Car {
        float localX, localY;
        float angle = 0.0f;  // degrees
        float alpha = 1.0f;
        // The track's fade-out and fade-in: a fade-in starts beside a running fade-out, and
        // a new fade-out ends both.
        Fade out, in;
        int turn = -1;  // game rule: the running turn's slot, or -1
        float turnAngle = 0.0f;
        float minX, minY, maxX, maxY;
        float c, s;
    };
    struct Turn {
        int car;
        float from, delta, time;
        long created;
    };

    static float OutQuad(float t) { return t * (2.0f - t); }
    Mover::Point NextPoint() {
        std::uniform_real_distribution<float> d(-AreaHalf, AreaHalf);
        const float x = d(_random);
        return {x, d(_random)};
    }
    void Drift(Mover& m) {
        if (std::hypot(m.x - m.target.x, m.y - m.target.y) < PointReached) m.target = NextPoint();
        const float dx = m.target.x - m.x, dy = m.target.y - m.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float step = DriftSpeed * 0.02f;
        if (length <= step) {
            m.x = m.target.x;
            m.y = m.target.y;
        } else {
            m.x += dx / length * step;
            m.y += dy / length * step;
        }
    }
    void Start(Fade& f, float from, float to, float duration) {
        f = {from, to, 0.0f, duration, _frames, true};
        ++fadesStarted;
    }
    bool Advance(Fade& f, float dt, float& alpha) const {
        if (!f.running || f.created == _frames) return false;
        f.time += dt;
        const float u = f.time >= f.duration ? 1.0f : f.time / f.duration;
        alpha = f.from + (f.to - f.from) * OutQuad(u);
        if (u >= 1.0f) f.running = false;
        return true;
    }
    void FixedStep() {
        Drift(_holder);
        Drift(_group);
        float hx = _group.target.x - _group.x, hy = _group.target.y - _group.y;
        const float length = std::sqrt(hx * hx + hy * hy);
        if (length > 1e-5f) {
            hx /= length;
            hy /= length;
        } else {
            hx = hy = 0;
        }
        const float angle = std::atan2(hy, hx) * 57.29578f - 90.0f;
        for (size_t i = 0; i < _cars.size(); ++i) {
            Car& c = _cars[i];
            if (!_game || !c.out.running) {
                c.in.running = false;
                Start(c.out, c.alpha, 0.0f, 0.05f);
            }
            if (_game && c.turn >= 0 && std::abs(c.turnAngle - angle) < 0.01f) continue;
            if (_game && c.turn >= 0) Retire(static_cast<size_t>(c.turn));
            const float delta = std::remainder(angle - c.angle, 360.0f);
            if (_game) c.turn = static_cast<int>(_turns.size());
            _turns.push_back({static_cast<int>(i), c.angle, delta, 0.0f, _frames});
            c.turnAngle = angle;
            ++turnsStarted;
        }
    }
    void Retire(size_t slot) {
        _turns[slot] = _turns.back();
        _turns.pop_back();
        if (_game && slot < _turns.size())
            _cars[static_cast<size_t>(_turns[slot].car)].turn = static_cast<int>(slot);
    }
    void Advance(double dt) {
        const float d = static_cast<float>(dt);
        for (size_t i = 0; i < _turns.size();) {
            Turn& t = _turns[i];
            if (t.created == _frames) {
                ++i;
                continue;
            }
            t.time += d;
            const float u = t.time >= TurnSeconds ? 1.0f : t.time / TurnSeconds;
            Car& c = _cars[static_cast<size_t>(t.car)];
            c.angle = t.from + t.delta * OutQuad(u);
            if (u < 1.0f) {
                ++i;
                continue;
            }
            ++turnsDone;
            if (_game) c.turn = -1;
            Start(c.in, c.alpha, 1.0f, 0.2f);
            Retire(i);
        }
        for (Car& c : _cars) {
            Advance(c.out, d, c.alpha);
            Advance(c.in, d, c.alpha);
        }
        // The crosshair's pulses: scale linear, alpha in-out sine, 0.3 s each way.
        _pulse = std::fmod(_pulse + d, 0.6f);
        const float u = _pulse < 0.3f ? _pulse / 0.3f : 2.0f - _pulse / 0.3f;
        _scale = 1.3f + 0.3f * u;
        _crossAlpha = 0.5f + 0.5f * (0.5f - 0.5f * std::cos(3.14159265f * u));
    }
    void Poses() {
        const float px = _holder.x, py = _holder.y;
        found = -1;
        for (size_t i = 0; i < _cars.size(); ++i) {
            Car& c = _cars[i];
            const float a = c.angle * 0.017453292f;
            c.s = std::sin(a);
            c.c = std::cos(a);
            const float x = _group.x + c.localX, y = _group.y + c.localY;
            const float ex = std::abs(c.c) * HalfWidth + std::abs(c.s) * HalfHeight;
            const float ey = std::abs(c.s) * HalfWidth + std::abs(c.c) * HalfHeight;
            c.minX = x - ex;
            c.maxX = x + ex;
            c.minY = y - ey;
            c.maxY = y + ey;
            if (found >= 0 || px < c.minX || px > c.maxX || py < c.minY || py > c.maxY) continue;
            const float dx = px - x, dy = py - y;
            const float lx = c.c * dx + c.s * dy, ly = -c.s * dx + c.c * dy;
            if (std::abs(lx) <= HalfWidth && std::abs(ly) <= HalfHeight)
                found = static_cast<int>(i);
        }
    }

    bool _game;
    std::mt19937 _random{7};
    Mover _holder, _group;
    std::vector<Car> _cars;
    std::vector<Turn> _turns;
    double _accumulator = 0;
    float _pulse = 0, _scale = 1.3f, _crossAlpha = 0.5f;
    long _frames = 0;
    char _text = 0;
};

}  // namespace floor_bench
