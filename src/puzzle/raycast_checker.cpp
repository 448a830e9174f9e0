/*
 * Casts one ray per physics step and reduces the name of its first hit to a single flag, which
 * drives the three indicators and isFinish alike, so they agree after each hit.
 * OnClickWinPlayerAnimation reads isFinish to decide whether the drive-out may begin.
 */
#include "puzzle/raycast_checker.h"

#include <string>

#include "platform/device/device.h"
#include "platform/physics2d/physics2d.h"
#include "state/trigger_support.h"

namespace {
// The exit goes by its object's name; its tag plays no part.
constexpr const char* kExitName = "Finish";
}  // namespace

void RaycastChecker::fixedUpdate() {
  const aero::Vec3 at = transform()->position();
  // The mask's integer value serves as the length: a mask with only layer 3 set is 8, giving a ray
  // of 8 units.
  const auto hit = aero::Physics2D::raycast(aero::Vec2(at.x, at.y), aero::Vec2(0, -1),
                                            static_cast<float>(Playerlayer),
                                            aero::Physics2D::kDefaultRaycastLayers);
  if (!hit || !hit->object) return;

  const std::string& name = hit->object->name();
  const bool clear = name == kExitName;
  flight::setActive(Headlights, clear, *this, "Headlights");
  flight::setActive(Arrows, clear, *this, "Arrows");
  flight::setActive(FinishShine, clear, *this, "FinishShine");
  isFinish = clear;
  aero::device::log("Target name: " + name);
}

AERO_REGISTER(RaycastChecker, Behaviour) {
  c.field("Headlights", &RaycastChecker::Headlights)
      .field("Arrows", &RaycastChecker::Arrows)
      .field("FinishShine", &RaycastChecker::FinishShine)
      .field("Playerlayer", &RaycastChecker::Playerlayer)
      .field("isFinish", &RaycastChecker::isFinish);
}
