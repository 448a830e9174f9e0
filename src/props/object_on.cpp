/*
 * Entry lights the lamp, disables the box against further entries and schedules the switch-off by
 * name.
 */
#include "props/object_on.h"

#include "platform/core/log.h"
#include "state/trigger_support.h"

namespace {
constexpr double kLightSeconds = 5;
}

void ObjectOn_::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::Light* light = need(pointLight, "pointLight")) light->setEnabled(true);
  if (auto* box = getComponent<aero::BoxCollider>())
    box->setEnabled(false);
  else
    aero::logErrorOnce(object()->path() + ": ObjectOn_ needs a box collider on its object");
  // Scheduled even if the light or the box was missing.
  invoke("ObjectOff", kLightSeconds);
}

// Deactivates the light's whole object, not just the light component that entry enabled.
void ObjectOn_::ObjectOff() {
  if (aero::Light* light = need(pointLight, "pointLight"))
    light->object()->setActive(false);
}

AERO_REGISTER(ObjectOn_, Behaviour) {
  c.field("pointLight", &ObjectOn_::pointLight);
  c.method("ObjectOff", &ObjectOn_::ObjectOff);
}
