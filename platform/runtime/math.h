/*
 * Plain float values with component-wise arithmetic, passed by copy and holding no shared state.
 * Equality is exact, without a tolerance, so results of different calculations may differ in the
 * last bits and compare unequal.
 */
#pragma once
// Small value types shared by the whole game: vectors, colours, rectangles.
#include <cmath>

namespace mc {

struct Vector2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; zero gives infinities or NaN, so the caller must rule it out.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Length 1 in the same direction, or zero for a (near) zero vector.
    Vector2 Normalized() const {
        // For (3, 4) the length is 5 and the result (0.6, 0.8).
        float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr Vector2 Zero() { return {0.f, 0.f}; }
};

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Lets a Vector2 stand wherever a Vector3 is expected, at z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}  // NOLINT: implicit like an engine's
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
};

// Alpha defaults to 1, so a colour given only r, g and b is opaque.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

struct Rect {
    float x = 0.f;  // left
    float y = 0.f;  // bottom (world) or top (screen), as the user says
    float w = 0.f;
    float h = 0.f;
    constexpr bool Contains(Vector2 p) const {
        // All four edges count as inside, so a point on the border shared by two rectangles is in
        // both.
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

// t is not clamped: Lerp(10, 20, 1.5) gives 25. Pass t through Clamp01 to stay between a and b.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace mc
