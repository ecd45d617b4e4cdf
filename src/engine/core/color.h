/*
 * Holds a colour as four floats, opaque white by default.
 */
#pragma once

namespace engine {

// A colour with straight alpha, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    // t is not clamped: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    static Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace engine
