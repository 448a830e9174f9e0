#include "platform/core/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace aero::math {

float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float lerpAngle(float a, float b, float t) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return a + d * clamp01(t);
}

float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool approximately(float a, float b) {
  float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                             8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

float roundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST
int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * clamp01(t); }

bool same(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
bool same(const Vec2& a, const Vec2& b) {
  Vec2 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

Quat angleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat euler(const Vec3& degrees) {
  // Many turns repeat frame after frame (a spin by a fixed step, an angle that has settled):
  // the recent ones are kept by the bits of their angles, so a repeat costs no trig and gives
  // the very same quaternion.
  struct Remembered {
    std::uint32_t angles[3];
    float wxyz[4];
    bool filled;
  };
  thread_local Remembered recent[64] = {};
  std::uint32_t bits[3];
  std::memcpy(bits, &degrees, sizeof bits);
  const std::uint32_t hash = bits[0] * 0x9E3779B1u ^ bits[1] * 0x85EBCA77u ^ bits[2] * 0xC2B2AE3Du;
  Remembered& r = recent[hash >> 26];
  if (r.filled && r.angles[0] == bits[0] && r.angles[1] == bits[1] && r.angles[2] == bits[2])
    return Quat(r.wxyz[0], r.wxyz[1], r.wxyz[2], r.wxyz[3]);
  // The axes are unit already: normalizing them would change no bit, only cost three roots.
  const Quat q = glm::angleAxis(degrees.y * kDeg2Rad, Vec3(0, 1, 0)) *
                 glm::angleAxis(degrees.x * kDeg2Rad, Vec3(1, 0, 0)) *
                 glm::angleAxis(degrees.z * kDeg2Rad, Vec3(0, 0, 1));
  std::memcpy(r.angles, bits, sizeof bits);
  r.wxyz[0] = q.w;
  r.wxyz[1] = q.x;
  r.wxyz[2] = q.y;
  r.wxyz[3] = q.z;
  r.filled = true;
  return q;
}

namespace {
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
  // Decompose R = Ry * Rx * Rz. With m the rotation matrix (column-major glm):
  // m[2][1] = -sin(x), m[2][0] = sin(y)cos(x), m[2][2] = cos(y)cos(x),
  // m[0][1] = cos(x)sin(z), m[1][1] = cos(x)cos(z).
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (glm::dot(forwardIn, forwardIn) < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forwardIn);
  Vec3 r = glm::cross(upIn, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace aero::math

namespace aero {

std::string formatPadded(double value, int digits) {
  long long whole = std::llround(value);  // halves away from zero
  bool negative = whole < 0;
  std::string text = std::to_string(negative ? -whole : whole);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return negative ? "-" + text : text;
}

std::string formatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string formatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace aero
