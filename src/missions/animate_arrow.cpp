#include "missions/animate_arrow.h"

#include "flight/trigger_support.h"

namespace {
constexpr double kBlink = 0.7;
}

void animateArrow::start() { invokeRepeating("animate_Arrow", kBlink, kBlink); }

void animateArrow::animate_Arrow() {
  isActive = !isActive;
  if (aero::MeshRenderer* first = flight::required(Arrow1, *this, "Arrow1")) first->setEnabled(isActive);
  if (aero::MeshRenderer* second = flight::required(Arrow2, *this, "Arrow2")) second->setEnabled(!isActive);
}

AERO_REGISTER(animateArrow, Behaviour) {
  c.field("Arrow1", &animateArrow::Arrow1);
  c.field("Arrow2", &animateArrow::Arrow2);
  c.method("animate_Arrow", &animateArrow::animate_Arrow);
}
