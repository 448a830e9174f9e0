/*
 * Keeps the enabled cameras in a live set, orders them for drawing, and converts points between
 * world, view, viewport and screen pixels. Screen to world runs through pixelRect, the viewport
 * and halfExtentsAt, then the transform; world to screen runs the same chain backwards, so both
 * directions share one idea of the visible area. View space looks along +z, and the z of a
 * viewport or screen point is its view depth in world units.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/input.h"
#include "platform/render/live.h"
#include "platform/render/render_target.h"

namespace aero {

const std::vector<std::pair<Camera::ClearFlags, const char*>>& EnumNames<Camera::ClearFlags>::list() {
  static const std::vector<std::pair<Camera::ClearFlags, const char*>> names = {
      {Camera::ClearFlags::Skybox, "Skybox"},
      {Camera::ClearFlags::SolidColor, "SolidColor"},
      {Camera::ClearFlags::DepthOnly, "DepthOnly"}};
  return names;
}

void Camera::onEnable() { LiveSet<Camera>::of().add(this); }
void Camera::onDisable() { LiveSet<Camera>::of().remove(this); }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = LiveSet<Camera>::of().items();
  // Sorts a copy, so the live set keeps its own order; the stable sort leaves cameras of equal
  // depth in that order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

std::vector<Camera*> Camera::screenCameras() {
  std::vector<Camera*> out;
  for (Camera* c : allCameras()) {
    if (RenderTarget::of(*c)) continue;
    const Vec4& r = c->rect;
    const bool covers = r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1;
    // A camera that fills the screen and clears colour hides what was drawn before it, so the
    // earlier ones are dropped. DepthOnly keeps the picture underneath, and so keeps them.
    if (covers && c->clearFlags != ClearFlags::DepthOnly) out.clear();
    out.push_back(c);
  }
  return out;
}

Camera* Camera::main() {
  // The first tagged camera in live-set order wins, whatever its depth; null when none is tagged.
  for (Camera* c : LiveSet<Camera>::of().items())
    if (c->object()->compareTag("MainCamera")) return c;
  return nullptr;
}

Rect Camera::pixelRect() const {
  const Input& in = Input::get();
  float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  Vec4 r{math::clamp01(rect.x), math::clamp01(rect.y), 0, 0};
  // Cuts the size to what is left of the screen: x = 0.75 with width 0.5 gives 0.25, or 200 pixels
  // of 800.
  r.z = math::clamp(rect.z, 0, 1 - r.x);
  r.w = math::clamp(rect.w, 0, 1 - r.y);
  return {r.x * w, r.y * h, r.z * w, r.w * h};
}

float Camera::aspect() const {
  // A camera drawing into a texture sees the texture's shape, not the screen's.
  if (const RenderTarget* t = RenderTarget::of(*this); t && t->width > 0 && t->height > 0)
    return static_cast<float>(t->width) / static_cast<float>(t->height);
  Rect r = pixelRect();
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Vec2 Camera::halfExtentsAt(float z) const {
  float a = aspect();
  if (orthographic) return {orthographicSize * a, orthographicSize};
  // The clamp keeps the tangent finite and above zero, as worldToViewportPoint divides by the
  // extents. With 60 degrees, aspect 2 and z = 10 the half height is about 5.77 and the half width
  // 11.55.
  float t = std::tan(math::clamp(fieldOfView, 1e-3f, 179.9f) * math::kDeg2Rad * 0.5f);
  return {t * a * z, t * z};
}

Vec3 Camera::viewToWorld(const Vec3& view) const {
  return transform()->position() + transform()->rotation() * view;
}

Vec3 Camera::worldToView(const Vec3& world) const {
  return glm::inverse(transform()->rotation()) * (world - transform()->position());
}

Vec3 Camera::viewportToWorldPoint(const Vec3& vp) const {
  Vec2 half = halfExtentsAt(vp.z);
  return viewToWorld({(vp.x * 2 - 1) * half.x, (vp.y * 2 - 1) * half.y, vp.z});
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  Vec3 v = worldToView(world);
  if (orthographic) {
    Vec2 half = halfExtentsAt(v.z);
    return {(v.x / half.x + 1) * 0.5f, (v.y / half.y + 1) * 0.5f, v.z};
  }
  // Behind the camera (z <= 0) the projection mirrors, as it does on screen.
  Vec2 half = halfExtentsAt(1);
  // Avoids dividing by zero in the camera's own plane; the returned z is still the true depth, so
  // callers can tell points behind the camera.
  float z = std::abs(v.z) > 1e-6f ? v.z : 1e-6f;
  return {(v.x / (z * half.x) + 1) * 0.5f, (v.y / (z * half.y) + 1) * 0.5f, v.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  Rect r = pixelRect();
  float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  return viewportToWorldPoint({(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z});
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  Rect r = pixelRect();
  Vec3 vp = worldToViewportPoint(world);
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
  Vec3 nearPoint = screenToWorldPoint({pixels.x, pixels.y, nearClip});
  // Orthographic rays are parallel and start on the near plane; perspective rays start at the
  // camera itself.
  if (orthographic) return {nearPoint, transform()->forward()};
  Vec3 origin = transform()->position();
  return {origin, glm::normalize(nearPoint - origin)};
}

Mat4 Camera::viewMatrix() const {
  // Built from position and rotation alone, leaving scale out, to agree with worldToView.
  Mat4 world = glm::translate(Mat4(1), transform()->position()) * glm::mat4_cast(transform()->rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float a) const {
  // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
  // matrix.
  float n = std::max(nearClip, 1e-4f), f = std::max(farClip, n + 1e-3f);
  if (orthographic) return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
  return glm::perspectiveLH_NO(math::clamp(fieldOfView, 1e-3f, 179.9f) * math::kDeg2Rad, a, n, f);
}

AERO_REGISTER(Camera, Behaviour) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("nearClip", &Camera::nearClip);
  c.field("farClip", &Camera::farClip);
  c.field("depth", &Camera::depth);
  c.field("clearColor", &Camera::clearColor);
  c.field("clearFlags", &Camera::clearFlags);
  c.field("orthographic", &Camera::orthographic);
  c.field("orthographicSize", &Camera::orthographicSize);
  c.field("rect", &Camera::rect);
  c.field("cullingMask", &Camera::cullingMask);
}

}  // namespace aero
