#pragma once
#include <algorithm>
#include <cstdint>

namespace engine {

// Linear 0..1 RGBA colour, as the game's tables and materials speak it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    // Spelled out so that Color(r, g, b, a) also builds where parenthesised aggregate
    // initialisation is not supported yet (clang before 16).
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB with an optional alpha.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // Each byte is divided by 255: 0xFF8000 gives r = 1, g = 128 / 255 (about 0.502) and b =
        // 0. Bits above the low 24 are masked off.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
