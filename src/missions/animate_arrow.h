#pragma once
// Two arrow meshes that blink in turn every 0.7 s.

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

class animateArrow : public aero::Behaviour {
 public:
  aero::Ref<aero::MeshRenderer> Arrow1, Arrow2;

  void start() override;

  // Scheduled by name, repeating.
  void animate_Arrow();

 private:
  bool isActive = true;  // Arrow1 is the one shown
};
