// Small value types shared by the engine and the game: vectors, colours, rectangles.
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares exactly, with no tolerance, so values reached by different arithmetic may differ in
    // the last bits.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never turns into a Vec3 and gains z = 0 unnoticed.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // t is not clamped: 0 gives a, 1.5 goes past b by half the distance.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

/// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB plus an alpha.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives r 1, g 128/255
        // (about 0.502) and b 0.
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
// Goes beyond the ends when t is outside 0..1; pass t through Clamp01 first where that matters.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float kDeg2Rad = 3.14159265358979f / 180.f;

/// a + b held at the int limits instead of overflowing: counters and scores read back from storage can
/// be anything, and signed overflow is undefined behaviour.
constexpr int SaturatingAdd(int a, int b) {
    // The sum is made in the wider type, where two ints cannot overflow: 2147483647 + 1 becomes
    // 2147483648 and is then held at 2147483647. The lower limit is spelled -2147483647 - 1
    // because 2147483648 does not fit an int before the minus sign is applied.
    const long long sum = static_cast<long long>(a) + b;
    return sum > 2147483647LL        ? 2147483647
           : sum < -2147483647LL - 1 ? -2147483647 - 1
                                     : static_cast<int>(sum);
}

}  // namespace eng
