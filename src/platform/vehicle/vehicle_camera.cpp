#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/vehicle/vehicle.h"

namespace aero {

namespace {
// The heading of a forward vector, in degrees. The cameras chasing one vehicle ask for the same
// forward in a frame: the last one is kept by its bits, and a repeat costs no atan2.
float headingDegrees(const Vec3& f) {
  struct Last {
    float x, z, degrees;
    bool filled;
  };
  thread_local Last last{};
  if (last.filled && math::sameBits(last.x, f.x) && math::sameBits(last.z, f.z)) return last.degrees;
  last = {f.x, f.z, std::atan2(f.x, f.z) * math::kRad2Deg, true};
  return last.degrees;
}
}  // namespace

void VehicleCamera::lateUpdate() {
  Object* t = target.get();
  if (!t) {
    logErrorOnce("VehicleCamera on " + object()->path() + " has no target");
    return;
  }
  Transform* tt = t->transform();
  Vec3 f = tt->forward();
  // Heading only: the view stays level when the vehicle pitches on a ramp.
  float heading = std::abs(f.x) + std::abs(f.z) > 1e-6f ? headingDegrees(f) : yaw_;
  if (snap_) {
    yaw_ = heading;
    snap_ = false;
  } else {
    yaw_ = math::lerpAngle(yaw_, heading, rotationDamping * Time::deltaTime());
  }
  aimOrDefer(false);
}

void VehicleCamera::aim() {
  Object* t = target.get();
  if (!t) return;
  Transform* tt = t->transform();
  Quat view = math::euler(pitch, yaw_, 0);
  Vec3 focus = tt->position() + Vec3(0, height, 0);
  transform()->setPosition(focus - view * Vec3(0, 0, distance));
  transform()->setRotation(view);
}

AERO_REGISTER(VehicleCamera, Behaviour) {
  c.field("target", &VehicleCamera::target);
  c.field("distance", &VehicleCamera::distance);
  c.field("height", &VehicleCamera::height);
  c.field("pitch", &VehicleCamera::pitch);
  c.field("rotationDamping", &VehicleCamera::rotationDamping);
  c.method("setPitch", &VehicleCamera::setPitch);
  c.method("setTarget", &VehicleCamera::setTarget);
}

}  // namespace aero
