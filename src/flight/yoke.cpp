/*
 * Moves the cockpit yoke after the stick, easing pitch and roll towards their targets each frame.
 * The pose is rebuilt from the one stored in start(), so offsets do not pile up.
 */
#include "flight/yoke.h"

#include "flight/aircraft_handle.h"
#include "platform/core/engine.h"

namespace {

// A zero axis stays zero rather than turning into NaNs.
aero::Vec3 normalised(const aero::Vec3& v) {
  float len = glm::length(v);
  return len > 0 ? v / len : v;
}

}  // namespace

void Yoke::start() {
  PitchAxis = normalised(PitchAxis);
  RollAxis = normalised(RollAxis);
  InitialPosition = transform()->localPosition();
  InitialRotation = transform()->localRotation();
}

void Yoke::update() {
  const float dt = aero::Time::deltaTime();
  const aero::Vec2 stick = Aircraft_Handle::position;
  // With dt as the blend factor, each frame closes that fraction of the gap: full stick, a 0.3
  // target and dt 0.02 move pitch from 0 to 0.006.
  pitch = aero::math::lerp(pitch, stick.y * MaxPitchTranslationMeters, dt);
  transform()->setLocalPosition(InitialPosition + PitchAxis * pitch);
  roll = aero::math::lerp(roll, -stick.x * MaxRollDeflectionDegrees, dt);
  aero::Quat turned = InitialRotation;
  if (RollAxis != aero::Vec3(0)) turned = InitialRotation * aero::math::angleAxis(roll, RollAxis);
  transform()->setLocalRotation(turned);
}

AERO_REGISTER(Yoke, Behaviour) {
  c.field("MaxPitchTranslationMeters", &Yoke::MaxPitchTranslationMeters);
  c.field("MaxRollDeflectionDegrees", &Yoke::MaxRollDeflectionDegrees);
  c.field("PitchAxis", &Yoke::PitchAxis);
  c.field("RollAxis", &Yoke::RollAxis);
}
