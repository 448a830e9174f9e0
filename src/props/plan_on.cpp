/*
 * Shows the target first, then deactivates its own object as the last step.
 */
#include "props/plan_on.h"

#include "state/trigger_support.h"

void PlanOn::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  flight::setActive(Plan, true, *this, "Plan");
  object()->setActive(false);
}

AERO_REGISTER(PlanOn, Behaviour) { c.field("Plan", &PlanOn::Plan); }
