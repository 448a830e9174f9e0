/*
 * Every half second, casts a ray along the object's own down axis, which tilts with it, and
 * publishes the answer in the static isWater. The first probe runs 0.5 s after start, so the
 * answer is false until then.
 */
#include "flight/ray_cast.h"

#include "flight/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

bool rayCast::isWater = false;

namespace {
constexpr double kProbePeriod = 0.5;
}

void rayCast::start() {
  if (aero::Object* emitter = aero::engine().findWithTag("rayEm"))
    rayEmiter = emitter->transform();
  else
    aero::logErrorOnce(object()->path() + ": rayCast finds no object tagged \"rayEm\"");
  isWater = false;
  invokeRepeating("raycaster", kProbePeriod, kProbePeriod);
}

void rayCast::raycaster() {
  // After a failure the last answer is frozen.
  if (Game_Manager::isFailed) return;
  aero::RaycastHit hit;
  // Without a hit the last answer stands.
  if (aero::Physics::raycast(transform()->position(), -transform()->up(), hit))
    isWater = hit.object && hit.object->compareTag("Water");
}

AERO_REGISTER(rayCast, Behaviour) {
  c.field("rayEmiter", &rayCast::rayEmiter);
  c.method("raycaster", &rayCast::raycaster);
  c.statik("isWater", &rayCast::isWater);
}
