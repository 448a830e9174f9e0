/*
 * Finds the tagged player once, in start(), and aims at that object from then on; without one the
 * rotation is left alone.
 */
#include "cameras/lookat_plan.h"

#include "platform/core/engine.h"

void LookatPlan::start() { CargoPlan = aero::engine().findWithTag("Player"); }

void LookatPlan::update() { aimOrDefer(true); }

void LookatPlan::aim() {
  if (aero::Object* plan = CargoPlan.get()) transform()->lookAt(plan->transform()->position());
}

AERO_REGISTER(LookatPlan, Behaviour) {}
