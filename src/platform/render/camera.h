#pragma once
// Cameras: a view of the world from the object's position and rotation (its scale plays no
// part), drawn by the renderer in order of depth. The screen maths works without a window:
// screen pixels are Input's (origin bottom-left), so touches convert to world points headless.

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/rect.h"

namespace aero {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  enum class ClearFlags { Skybox, SolidColor, DepthOnly };

  float fieldOfView = 60;   // vertical, degrees
  float nearClip = 0.3f;    // metres
  float farClip = 1000;
  float depth = 0;          // lower draws first; a higher one draws over it
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  ClearFlags clearFlags = ClearFlags::Skybox;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in metres
  Vec4 rect{0, 0, 1, 1};       // viewport on the screen: x, y, width, height in 0..1
  int cullingMask = -1;        // layers drawn (bit n: layer n)

  // The viewport in screen pixels.
  Rect pixelRect() const;
  float aspect() const;  // the viewport's, or its render target's
  // A screen point (pixels; z = metres in front of the camera) to the world, and back (z of
  // the result = metres in front, negative behind).
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // Viewport points run 0..1 across the camera's rectangle.
  Vec3 viewportToWorldPoint(const Vec3& viewport) const;
  Vec3 worldToViewportPoint(const Vec3& world) const;
  // The ray from the camera through a screen point (from the near plane when orthographic).
  Ray screenPointToRay(Vec2 pixels) const;

  // World to camera space (x right, y up, z forward) and camera space to clip space.
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Enabled cameras on active objects, by depth (ties: the order they were enabled).
  static std::vector<Camera*> allCameras();
  // Those of them that draw on the screen, by depth: not the ones drawing into a texture
  // (RenderTarget), nor the ones that a later camera covering the whole screen and clearing
  // its colour hides entirely.
  static std::vector<Camera*> screenCameras();

  void onEnable() override;
  void onDisable() override;

 private:
  Vec3 viewToWorld(const Vec3& view) const;
  Vec3 worldToView(const Vec3& world) const;
  Vec2 halfExtentsAt(float z) const;  // half the view's width and height at that distance
};

template <>
struct EnumNames<Camera::ClearFlags> {
  static const std::vector<std::pair<Camera::ClearFlags, const char*>>& list();
};
AERO_ENUM_FIELD(Camera::ClearFlags);

}  // namespace aero
