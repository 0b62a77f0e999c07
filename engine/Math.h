/*
 * Supplies the float arithmetic for positions, rotations, colours and areas. The types are plain
 * values with no shared state, and their operators return new values, apart from Vector3's +=.
 * Default construction gives zero vectors and rects, the identity rotation and opaque white. The
 * rotation code expects unit quaternions and nothing here normalises them, while angles enter and
 * leave in degrees.
 */
#pragma once
// Small value types of the engine: vectors, quaternions, colours and rects.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares components exactly, so results that differ only by rounding are unequal, and a
    // value with a NaN component is unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is expected; it lands on the plane
    // z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is not clamped: between 0 and 10, t = 0.5 gives 5 and t = 1.5 extrapolates to 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // Hamilton product. The order matters: (a * b) * v turns v by b first and then by a.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = q v q^-1, expanded.
        float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
        // With t = 2 (q.xyz cross v), the result is v + w t + q.xyz cross t. A quarter turn about
        // z, (0, 0, 0.7071, 0.7071), takes (1, 0, 0) to t = (0, 1.4142, 0) and so to (0, 1, 0).
        return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
                v.z + w * tz + (x * ty - y * tx)};
    }
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only

    // Degrees, applied z, then x, then y (the usual game-engine order).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // Converts degrees to radians and halves them in one factor, since a quaternion stores the
        // sine and cosine of half the angle. For 90 degrees both come out as 0.7071.
        constexpr float k = 3.14159265358979f / 360.0f;
        float cx = std::cos(xDeg * k), sx = std::sin(xDeg * k);
        float cy = std::cos(yDeg * k), sy = std::sin(yDeg * k);
        float cz = std::cos(zDeg * k), sz = std::sin(zDeg * k);
        Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        // The rightmost factor acts first, so rearranging this product changes the rotation order.
        return qy * qx * qz;
    }
    // Rotation about z in degrees, the one a 2D game mostly needs.
    float EulerZ() const {
        // atan2 yields the signed angle from -180 to 180, so Euler(0, 0, 270) reads back as -90.
        // With tilt about x or y the result can differ from the z angle given to Euler.
        return std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z)) * 57.2957795f;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Alpha is blended like the other channels; t is not clamped, so values outside 0 to 1 can
    // push channels past their end colours.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges belong to the rect and the maximum edges do not, so a point on an edge
    // shared by two neighbours falls in just one. Rect(0, 0, 10, 10) contains (0, 0) but not (10,
    // 5), and a zero-sized rect contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// One NaN component is enough to give true; an equality test could not find it, because NaN equals
// nothing.
inline bool IsNan(Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
inline bool IsNan(Quaternion q) { return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w); }

}  // namespace engine
