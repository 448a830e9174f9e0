#pragma once
// The camera components that flight switches on a camera rig. The cameras are flight's
// siblings, so flight names their classes as the scene data does and finds them through the
// registry instead of including them.

#include "platform/core/object.h"

namespace cameras {

// The looks of the intro rig, off once the follower takes over.
inline constexpr const char* IntroLooks[] = {"LookatPlan", "LookatAirplan"};
inline constexpr const char* Follow = "SmoothFollowBB1";

// Enables or disables the live component of the named camera class on `target`; false when the
// class is unknown or `target` has none.
inline bool setCameraEnabled(const aero::Object& target, const char* className, bool enabled) {
  const aero::ClassInfo* cls = aero::Registry::get().find(className);
  auto* camera = cls ? dynamic_cast<aero::Behaviour*>(target.getComponent(*cls)) : nullptr;
  if (camera) camera->setEnabled(enabled);
  return camera != nullptr;
}

}  // namespace cameras
