/*
 * A repeating call flips one flag and gives the two renderers opposite states.
 */
#include "missions/animate_arrow.h"

#include "state/trigger_support.h"

namespace {
constexpr double kBlink = 0.7;
}

// The string must match the method name registered below.
void animateArrow::start() { invokeRepeating("animate_Arrow", kBlink, kBlink); }

void animateArrow::animate_Arrow() {
  // The flag starts true, so the first call shows Arrow2.
  isActive = !isActive;
  if (aero::MeshRenderer* first = need(Arrow1, "Arrow1")) first->setEnabled(isActive);
  if (aero::MeshRenderer* second = need(Arrow2, "Arrow2")) second->setEnabled(!isActive);
}

AERO_REGISTER(animateArrow, Behaviour) {
  c.field("Arrow1", &animateArrow::Arrow1);
  c.field("Arrow2", &animateArrow::Arrow2);
  c.method("animate_Arrow", &animateArrow::animate_Arrow);
}
