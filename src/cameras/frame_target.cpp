/*
 * Works out where a perspective camera must stand so that a target fills a given part of the
 * viewport, without turning the camera. hull() reduces the target to world points, spread()
 * projects them from a trial position, and framedPosition() searches for the distance and sideways
 * shift that fit. start() jumps to the result; lateUpdate() keeps gliding towards it, but only for
 * a turning target.
 */
#include "cameras/frame_target.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

using namespace aero;

namespace {

constexpr int kRimPoints = 16;

// The viewport box that `points` cover seen from `position` with the camera's rotation.
struct Spread {
  // The box starts inside out, so the first point projected sets both corners.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  bool behind = false;
  Vec2 size() const { return hi - lo; }
  Vec2 center() const { return (lo + hi) * 0.5f; }
};

// Projects the points as if the camera stood at position; the camera itself is not moved, so many
// trial positions can be tested in one frame.
Spread spread(const Camera& cam, const Quat& rot, const Vec3& position, const std::vector<Vec3>& points) {
  const float tanV = std::tan(math::clamp(cam.fieldOfView, 1e-3f, 179.9f) * 0.5f * math::kDeg2Rad);
  const float tanH = tanV * cam.aspect();
  const Quat inv = glm::inverse(rot);
  Spread s;
  for (const Vec3& p : points) {
    Vec3 v = inv * (p - position);
    // A point at or before the near plane has no usable projection. It is left out of the box and
    // flagged, and the search then treats the position as too close.
    if (v.z <= cam.nearClip) {
      s.behind = true;
      continue;
    }
    // A point on the view axis lands on 0.5; one with v.x equal to v.z * tanH lands on 1, the
    // right edge.
    Vec2 vp{(v.x / (v.z * tanH) + 1) * 0.5f, (v.y / (v.z * tanV) + 1) * 0.5f};
    s.lo = glm::min(s.lo, vp);
    s.hi = glm::max(s.hi, vp);
  }
  return s;
}

}  // namespace

std::vector<Vec3> FrameTarget::hull() const {
  std::vector<Vec3> out;
  if (!target) return out;
  const Transform* axis = target->transform();
  const Vec3 origin = axis->position(), up = glm::normalize(axis->up());
  float radius = 0, low = 1e9f, high = -1e9f;
  for (const MeshRenderer* mr : target->getComponentsInChildren<MeshRenderer>()) {
    if (!mr->isActiveAndEnabled() || !mr->mesh.get()) continue;
    const Mat4 m = mr->transform()->localToWorld();
    if (!turning) {
      for (const Vertex& v : mr->mesh.get()->vertices) out.push_back(Vec3(m * Vec4(v.position, 1)));
      continue;
    }
    // For a turning target each box corner is split into a height along the axis and a distance
    // from it. The largest distance and the extreme heights give a cylinder that does not change
    // as the target turns.
    const Bounds b = mr->mesh.get()->bounds;
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
      const Vec3 d = Vec3(m * Vec4(local, 1)) - origin;
      float h = glm::dot(d, up);
      radius = std::max(radius, glm::length(d - up * h));
      low = std::min(low, h), high = std::max(high, h);
    }
  }
  // low stays above high when no box was measured; a still target already has its vertices in out.
  if (low > high || !turning) return out;
  // Both rims' unit directions across the axis.
  const Vec3 side = glm::normalize(std::abs(up.y) < 0.9f ? glm::cross(up, Vec3(0, 1, 0)) : glm::cross(up, Vec3(1, 0, 0)));
  const Vec3 side2 = glm::cross(up, side);
  for (int i = 0; i < kRimPoints; ++i) {
    float a = static_cast<float>(i) * 2 * math::kPi / kRimPoints;
    Vec3 r = (side * std::cos(a) + side2 * std::sin(a)) * radius;
    out.push_back(origin + up * low + r);
    out.push_back(origin + up * high + r);
  }
  return out;
}

// Returns a position only and moves nothing. The halving needs a spread that shrinks with
// distance, and the offset found in one pass feeds the next.
Vec3 FrameTarget::framedPosition() const {
  const Camera* cam = getComponent<Camera>();
  const std::vector<Vec3> points = hull();
  if (!cam || points.empty()) return transform()->position();
  const Quat rot = transform()->rotation();
  const Vec3 forward = rot * Vec3(0, 0, 1), right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
  Vec3 center(0);
  for (const Vec3& p : points) center += p;
  center /= static_cast<float>(points.size());
  // At least 1, so a target of a single point still gives a search range above zero.
  float far = 1;
  for (const Vec3& p : points) far = std::max(far, glm::length(p - center));
  // An area 0.5 wide with a margin of 1.25 leaves room for a spread of 0.4.
  const Vec2 room{std::max(area.z, 1e-3f) / margin, std::max(area.w, 1e-3f) / margin};
  const Vec2 aim{area.x + area.z * 0.5f, area.y + area.w * 0.5f};
  Vec3 offset(0);  // sideways and up, in the camera's axes
  float distance = far * 2;
  // Distance by halving (the spread shrinks as the camera backs off), then the sideways shift
  // that centres the spread in the area; a few rounds, as the shift changes the spread a little.
  for (int pass = 0; pass < 3; ++pass) {
    // With far at 10 the search runs from 2 to 2000 units, halved 40 times.
    float lo = far * 0.2f, hi = far * 200;
    for (int i = 0; i < 40; ++i) {
      float d = (lo + hi) * 0.5f;
      Spread s = spread(*cam, rot, center - forward * d + offset, points);
      if (s.behind || s.size().x > room.x || s.size().y > room.y)
        lo = d;
      else
        hi = d;
    }
    // hi is the side that passed the fit test, so it is taken rather than lo.
    distance = hi;
    Spread s = spread(*cam, rot, center - forward * distance + offset, points);
    // A viewport shift of du at the centre's depth is du * 2 * tan * distance metres.
    const float tanV = std::tan(math::clamp(cam->fieldOfView, 1e-3f, 179.9f) * 0.5f * math::kDeg2Rad);
    const float tanH = tanV * cam->aspect();
    Vec2 miss = s.center() - aim;
    // A spread right of the aim moves the camera right, which shifts the picture left. A miss of
    // 0.1 with tanH 0.5 at distance 20 moves it 2 units.
    offset += right * (miss.x * 2 * tanH * distance) + up * (miss.y * 2 * tanV * distance);
  }
  return center - forward * distance + offset;
}

void FrameTarget::start() { transform()->setPosition(framedPosition()); }

void FrameTarget::lateUpdate() {
  if (!turning) return;
  const Vec3 goal = framedPosition();
  const float dt = Time::unscaledDeltaTime();
  // The exponential makes the glide independent of the frame rate: speed 4 covers about 63 percent
  // of the gap in 0.25 seconds, however many frames that takes.
  const float k = speed > 0 ? 1 - std::exp(-speed * dt) : 1;
  transform()->setPosition(glm::mix(transform()->position(), goal, k));
}

AERO_REGISTER(FrameTarget, Behaviour) {
  c.field("target", &FrameTarget::target);
  c.field("area", &FrameTarget::area);
  c.field("margin", &FrameTarget::margin);
  c.field("speed", &FrameTarget::speed);
  c.field("turning", &FrameTarget::turning);
}
