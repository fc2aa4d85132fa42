/*
 * Implements the longer quaternion conversions and blends. They lean on two facts: q and -q are
 * the same rotation, and results are renormalised to absorb rounding. Each one branches around the
 * inputs where its general formula would divide by something close to zero.
 */
#include "engine/runtime/Math.h"

namespace engine {

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quaternion q = normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch, yaw, roll;
    // Near straight up or down (beyond about 89.2 degrees) yaw and roll turn about the same axis
    // and can't be separated. Roll is fixed at 0 and yaw takes the whole turn, read from where the
    // x axis ends up.
    if (std::fabs(sinPitch) >= 0.9999f) {
        pitch = std::copysign(Mathf::PI / 2.0f, sinPitch);
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0. A
        // pitch of -30 comes out as 330.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float cosom = Dot(a, b);
    // Flipping b's sign keeps its rotation but selects the shorter arc. From identity to yaw 270
    // the dot product is -0.707; after the flip the path runs through -45 rather than 135 at t =
    // 0.5.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sin(omega) approaches zero, so plain linear weights replace the
    // division.
    if (1.0f - cosom > 1e-6f) {
        float omega = std::acos(std::min(cosom, 1.0f));
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z,
                      s0 * a.w + s1 * b.w}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // forward parallel to up: pick any perpendicular right axis.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns: r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component that is large enough there. A half turn about
    // Y has diagonal (-1, 1, -1) and trace -1, so w is 0; the m11 branch gets s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // Opposite directions make both the cross product and 1 + d vanish, so any axis perpendicular
    // to a serves for the half turn. X is tried first, then Y when a lies along X.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which after normalising are
    // the sine and cosine of the half angle. No trigonometric call is needed.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

}  // namespace engine
