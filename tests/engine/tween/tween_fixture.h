#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween_targets.h"
#include "engine/tween/tweens.h"
#include "platform/headless/headless_runner.h"

namespace tweentest {

// A component with a colour and a fill, standing in for sprites and images.
class Swatch : public engine::Component, public engine::IColorTarget, public engine::IFillTarget {
public:
    engine::Color color{1, 1, 1, 1};
    float fill = 1.0f;
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& c) override { color = c; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float amount) override { fill = amount; }
};

// The headless engine stepping 0.1 s frames, with one object carrying a Swatch.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float Frame = 0.1f;

    TweenTest()
        : runner(Options()),
          object(E().CreateObject("Thing")),
          swatch(object.AddComponent<Swatch>()) {
        E().Scenes().SetBuildList({"Empty"});
    }
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/tween";
        o.frameTime = Frame;
        return o;
    }
    engine::Engine& E() { return runner.GetEngine(); }
    engine::Transform& T() { return object.GetTransform(); }
    // Steps whole frames covering `seconds`.
    void Run(float seconds) { runner.Step(static_cast<int>(std::lround(seconds / Frame))); }
    size_t Active() { return engine::TweenSystem::Current().ActiveCount(); }

    platform::HeadlessRunner runner;
    engine::GameObject& object;
    Swatch& swatch;
};

// Degrees a minus b, folded into -180..180.
inline float AngleDiff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

inline bool Near(const glm::vec4& a, const glm::vec4& b, float eps = 1e-3f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(eps)));
}

}  // namespace tweentest
