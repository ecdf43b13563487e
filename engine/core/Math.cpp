/*
 * Vector, quaternion and matrix helpers with explicit branches for degenerate input, such as
 * near-zero vectors, parallel or opposite directions and gimbal lock. Angles are passed in and
 * returned in degrees and converted to radians for the trigonometry. V3::Normalize returns exactly
 * zero for a tiny vector, and several quaternion builders compare against that zero to fall back
 * to identity.
 */
#include "engine/core/Math.h"

namespace engine {

Vector3 V3::Normalize(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : zero;
}

Vector3 V3::Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
  // NaN.
  float d = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(d);
  float len = Mathf::LerpUnclamped(la, lb, t);
  // Nearly equal directions have a cross product too small to give a reliable axis, so blend and
  // renormalise instead.
  if (theta < 1e-5f) return Normalize(LerpUnclamped(na, nb, t)) * len;
  Vector3 axis;
  if (d < -0.9999f) {
    // Opposite directions: any perpendicular axis will do; pick one deterministically.
    axis = std::fabs(na.x) < 0.9f ? Normalize(glm::cross(na, right)) : Normalize(glm::cross(na, up));
  } else {
    axis = Normalize(glm::cross(na, nb));
  }
  Quaternion r = glm::angleAxis(theta * t, axis);
  return (r * na) * len;
}

Vector3 V3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 delta = target - current;
  float dist = glm::length(delta);
  // The second test matters when maxDistance is negative: it avoids dividing by a zero distance.
  if (dist <= maxDistance || dist < 1e-9f) return target;
  return current + delta / dist * maxDistance;
}

float V3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float V3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  // The sign tells which side of the axis the turn falls on: forward to right about up is +90, and
  // right to forward is -90.
  return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 V3::Project(const Vector3& v, const Vector3& onNormal) {
  float sq = glm::dot(onNormal, onNormal);
  if (sq < Mathf::Epsilon) return zero;
  // Dividing by the squared length means onNormal need not be a unit vector.
  return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 V3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Quaternion Quat::Euler(float x, float y, float z) {
  Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, V3::right);
  Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, V3::up);
  Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, V3::forward);
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270. For a tiny negative
  // value the addition can round to 360 itself, which the next test brings back to 0.
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quat::EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // In the combined matrix this element is -sin(x), so it yields the pitch on its own.
  float r12 = m[2][1];
  float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
  float x, y, z;
  // At a pitch near 90 degrees either way, heading and roll turn about the same line and only
  // their combination is known. Roll is set to 0 and heading takes the whole turn.
  if (std::fabs(sx) > 0.99999f) {
    x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = V3::Normalize(axis);
  if (n == V3::zero) return identity;
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 z = V3::Normalize(forward);
  if (z == V3::zero) return identity;
  Vector3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-10f) {
    // Forward parallel to up: choose a right axis that keeps the result continuous.
    x = glm::cross(std::fabs(z.y) < 0.9f ? V3::up : V3::back, z);
  }
  x = V3::Normalize(x);
  // The given up need not be perpendicular to z, so the true up is rebuilt from the other two
  // axes. Both are unit length and perpendicular, so y needs no normalising.
  Vector3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = V3::Normalize(from), b = V3::Normalize(to);
  if (a == V3::zero || b == V3::zero) return identity;
  float d = glm::dot(a, b);
  if (d > 0.999999f) return identity;
  if (d < -0.999999f) {
    // A half turn works about any axis perpendicular to a. The cross product with right vanishes
    // when a lies along right, and then up is used.
    Vector3 axis = glm::cross(V3::right, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(V3::up, a);
    return glm::angleAxis(Mathf::PI, V3::Normalize(axis));
  }
  Vector3 c = glm::cross(a, b);
  // One plus the cosine, with the cross product, is the wanted quaternion up to scale. For a 90
  // degree turn it is (1, c), which normalises to cos 45 and sin 45. Opposite vectors would make
  // it all zeros, hence the branch above.
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation, so flipping the sign makes the blend take the shorter way.
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(
      Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // A quaternion stores half the turn, hence the factor of two. RotateTowards relies on the exact
  // 0 returned here to avoid dividing by a vanishing angle.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns applies the scale first, along the object's own axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

}  // namespace engine
