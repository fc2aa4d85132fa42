/*
 * Supplies small value types with inline arithmetic for positions, rotations, colours, boxes and
 * affine transforms. The scalar helpers in Mathf come first because the types build on them,
 * mainly for clamping blend factors. Vector3 is the common currency: Quaternion rotates it, Bounds
 * stores two of them, and Matrix3x4 stores four as columns. Nothing here shares mutable state, and
 * degenerate input such as a zero-length vector usually yields a zero or identity result instead
 * of a division by zero.
 */
#pragma once
// Vectors, rotations and colours in the game's conventions: metres, degrees, X right, Y up,
// Z forward (left-handed). A positive yaw turns forward toward right. Euler angles are
// (pitch x, yaw y, roll z), applied roll, then pitch, then yaw. Quaternions store (x, y, z, w).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Far too small to be a tolerance for ordinary values; Approximately uses it only as a floor close
// to zero.
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) {
    // The lower bound is tested first, and a NaN fails both comparisons and passes through
    // unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Lerp clamps t to [0, 1]; LerpUnclamped does not.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // An empty range returns 0 instead of dividing by zero. A reversed range works too: a = 10, b
    // = 0, v = 2.5 gives -7.5 / -10 = 0.75.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and leaves no rounding residue. From 0 to 10
    // in steps of 3 the values are 3, 6, 9, 10. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: around 1000 it is 0.001, around 1 it is
    // 0.000001. The comparison is strict, so without the Epsilon floor two zeros would not count
    // as equal.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Repeat(float t, float length) {
    // Using floor rather than truncation keeps negative input in range: -30 with length 360 gives
    // -30 + 360 = 330. The clamp catches rounding past the ends, so a result equal to length is
    // possible. Length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a sawtooth of twice the length into a triangle wave. With length 3, t = 5 stays 5 and
    // gives 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference of -340 wraps to 20. From 10 to 350 it is 340, which the
    // next step turns into -20; exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float LerpAngle(float a, float b, float t) {
    // The result is not wrapped back into a turn: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float Sign(float v) {
    // Zero counts as positive, so the result is never 0.
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float SmoothStep(float from, float to, float t) {
    // Here t is the blend fraction, not a value lying between from and to. The cubic 3t^2 - 2t^3
    // has zero slope at both ends; t = 0.25 gives 0.15625, so from 0 to 10 the result is 1.5625.
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact component comparison with no tolerance, so values that went through different
    // arithmetic may compare unequal.
    bool operator==(const Vector2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors no longer than 1e-5 become zero, so a caller that needs a direction has to allow
        // for a zero result.
        return m > 1e-5f ? *this / m : zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector2 ClampMagnitude(Vector2 v, float max) {
        float m = v.magnitude();
        // Only shortens: (3, 4) with max 2.5 is scaled by 0.5 to (1.5, 2). The m > 0 test avoids
        // dividing by zero when max is negative.
        return m > max && m > 0 ? v * (max / m) : v;
    }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const Vector3&) const = default;
    // Any index other than 0 or 1 selects z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root, which is enough for comparing lengths or testing for near zero.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments negates the result. Right x up gives forward,
    // and forward x right gives up, which is the order LookRotation uses to build its axes.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The zero test matters when maxDelta is negative, where the first condition fails even at
        // the target and the division below would be 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float max) {
        float m = v.magnitude();
        return m > max && m > 0 ? v * (max / m) : v;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        // Dividing by the squared length means onNormal need not be a unit vector. Projecting (3,
        // 4, 0) on (2, 0, 0) gives 6 / 4 = 1.5 times the normal, which is (3, 0, 0).
        float d = Dot(onNormal, onNormal);
        return d < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / d);
    }
    // With a near-zero normal the projection is zero, so v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) { return v - Project(v, normal); }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // A zero-length input has no direction, so the angle is reported as 0.
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine slightly past 1 for parallel vectors, where acos would
        // return NaN; the clamp prevents that.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Signed angle from a to b about axis (positive: turning a toward b is clockwise seen
    // from the axis' tip, as with yaw).
    static float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
        // The axis supplies only the sign; the size is the full angle between a and b, not the
        // angle of their projections about the axis. Forward to right about up is +90. Parallel or
        // opposite vectors have a zero cross product and keep the positive sign.
        float angle = Angle(a, b);
        return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
    }
    // Works per component, so the result may be neither input. Bounds::Encapsulate uses this and
    // Max to widen its corners.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    bool operator==(const Quaternion&) const = default;

    // In a product the right-hand rotation acts first: (a * b) * v equals a * (b * v). Swapping
    // the operands generally gives a different rotation.
    Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = q v q*, expanded.
        Vector3 u{x, y, z};
        // This shortened form holds only for a unit quaternion; normalise first if it may have
        // drifted. For yaw 90 applied to forward, t is (1.414, 0, 0), and the sum (0, 0, 1) + (1,
        // 0, 0) + (0, 0, -1) gives right.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        // The axis may have any length above the cut-off in Vector3::normalized, since it is
        // scaled to a unit vector here.
        Vector3 n = axis.normalized();
        // A quaternion stores the half angle, so 90 degrees about up becomes (0, 0.707, 0, 0.707).
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation from Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
    static Quaternion Euler(float pitch, float yaw, float roll) {
        // The rightmost factor acts first, so this order is what makes roll, pitch, yaw the
        // applied sequence. The formulas in eulerAngles are derived from it and must change along
        // with it.
        return AngleAxis(yaw, Vector3::up()) * AngleAxis(pitch, Vector3::right()) *
               AngleAxis(roll, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        // A quaternion of almost zero length holds no rotation, so identity stands in for it.
        return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }
    Quaternion inverse() const {
        float d = Dot(*this, *this);
        if (d < 1e-12f) return identity();
        // Dividing the conjugate by the squared length gives a true inverse for non-unit
        // quaternions as well.
        return {-x / d, -y / d, -z / d, w / d};
    }
    static Quaternion Inverse(const Quaternion& q) { return q.inverse(); }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value treats q and -q as the same rotation, which keeps the result within 0
        // to 180 degrees.
        float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
        // Differences under about 0.16 degrees are reported as exactly 0, and RotateTowards relies
        // on that to recognise arrival.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t);
    static Quaternion Lerp(const Quaternion& a, Quaternion b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
        float angle = Angle(from, to);
        // Snaps onto the target and also protects the division below from a zero angle.
        if (angle == 0.0f) return to;
        // Converts a step in degrees into a fraction of the arc: 30 degrees out of 90 gives t =
        // 1/3. Only the upper end is capped, so a negative maxDeg turns away from the target.
        return SlerpUnclamped(from, to, std::min(1.0f, maxDeg / angle));
    }
    // Rotation that turns +Z to `forward` with +Y as close as possible to `up`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
};

struct Color {
    // Alpha defaults to opaque, unlike the colour channels, so a default Color is black rather
    // than clear.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    bool operator==(const Color&) const = default;
    // Scales alpha along with the colour, so multiplying by 0.5 also halves the opacity. None of
    // the operators clamp, and channels may go above 1.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// Axis-aligned box by centre and half size.
struct Bounds {
    // A default box is a single point at the origin. To fit a box around points, start with the
    // centre at the first point, otherwise the origin is included too.
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool operator==(const Bounds&) const = default;
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        // Faces count as inside, so a box with zero extents still contains its own centre.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    void Encapsulate(Vector3 p) {
        // Works on corners, then converts back to centre and half size. A box at the origin with
        // extents 1 that takes in (3, 0, 0) gets corners (-1, -1, -1) and (3, 1, 1), hence centre
        // (1, 0, 0) and extents (2, 1, 1).
        Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

// An affine transform (rotation, scale, shear and translation) as a 3x4 matrix; the bottom row
// of the full 4x4 form is (0, 0, 0, 1). Columns are the images of the x, y and z axes.
struct Matrix3x4 {
    // The defaults form the identity transform, with no translation.
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};  // linear part, by column
    Vector3 t;                                      // translation

    // Translation, then rotation, then scale applied to a point: t + r * (s * p).
    static Matrix3x4 TRS(Vector3 t, Quaternion r, Vector3 s) {
        // Each column is a scaled axis after rotation, so r should be a unit quaternion or it will
        // distort the axes.
        return {r * Vector3{s.x, 0, 0}, r * Vector3{0, s.y, 0}, r * Vector3{0, 0, s.z}, t};
    }
    // Leaves out the translation, as suits directions and offsets; positions go through
    // MultiplyPoint.
    Vector3 MultiplyVector(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    Vector3 MultiplyPoint(Vector3 p) const { return MultiplyVector(p) + t; }
    Matrix3x4 operator*(const Matrix3x4& b) const {
        // Here b acts first. Its columns are directions and skip this translation, while its
        // origin is a point and needs it. If this matrix scales by 2 and moves by (1, 0, 0), a b.t
        // of (0, 2, 0) becomes (1, 4, 0).
        return {MultiplyVector(b.c0), MultiplyVector(b.c1), MultiplyVector(b.c2),
                MultiplyPoint(b.t)};
    }
};

}  // namespace engine
