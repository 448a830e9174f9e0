#pragma once
// Vectors, quaternions and the numeric conventions every component relies on:
// y up, z forward, x right, left-handed, degrees; Euler angles compose as
// rotation = Ry * Rx * Rz and read back in [0, 360).

#include <cstdint>
#include <cstring>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace aero {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // members x, y, z, w
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

float clamp01(float t);
float clamp(float v, float lo, float hi);
float lerp(float a, float b, float t);
// t - floor(t / length) * length: the remainder that is never negative.
float repeat(float t, float length);
// Lerp along the shorter arc between two angles in degrees.
float lerpAngle(float a, float b, float t);
// Shortest signed difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
bool approximately(float a, float b);
// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float roundHalfEven(float v);
int roundToInt(float v);
float moveTowards(float current, float target, float maxDelta);
float sign(float v);

Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec2 lerp(const Vec2& a, const Vec2& b, float t);
// Equal when the squared distance is below 1e-10.
bool same(const Vec3& a, const Vec3& b);
bool same(const Vec2& a, const Vec2& b);

// Euler angles in degrees (x, y, z) to a rotation: turn z, then x, then y.
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// Reads a rotation back as Euler angles, each in [0, 360).
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// glm::normalize's result. Most turns written are unit already: when the length comes out as
// exactly one, the quotient would be the quaternion itself, so the division is skipped.
inline Quat normalized(const Quat& q) {
  return glm::length(q) == 1.0f ? q : glm::normalize(q);
}
Quat slerp(const Quat& a, const Quat& b, float t);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// The very same bits in two values made of floats (a NaN matches itself, 0 and -0 differ):
// what tells a write of an unchanged value, compared word by word rather than by a call.
template <class V>
bool sameBits(const V& a, const V& b) {
  static_assert(sizeof(V) % sizeof(std::uint32_t) == 0);
  constexpr std::size_t n = sizeof(V) / sizeof(std::uint32_t);
  std::uint32_t x[n], y[n];
  std::memcpy(x, &a, sizeof(V));
  std::memcpy(y, &b, sizeof(V));
  bool same = true;
  for (std::size_t i = 0; i < n; ++i) same &= x[i] == y[i];
  return same;
}

inline Vec3 forward() { return {0, 0, 1}; }
inline Vec3 up() { return {0, 1, 0}; }
inline Vec3 right() { return {1, 0, 0}; }

}  // namespace math

// Number formats.
// "000", "00", "0": whole numbers rounded halves away from zero, padded to `digits`.
std::string formatPadded(double value, int digits);
// The shortest text that reads back as the same float ("60", "2.5", "0.1").
std::string formatNumber(float value);
std::string formatNumber(double value);
inline std::string formatNumber(int value) { return std::to_string(value); }

}  // namespace aero
