/*
 * Reacts to a tagged box by destroying it and freezing this body's rotation, which a delayed
 * routine then releases.
 */
#include "ground/player_script.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/trigger_support.h"

namespace {
constexpr double kUnfreeze = 0.3;  // seconds the rotation is held
}  // namespace

void playerscript1::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Rbox")) return;
  // The box goes first, so it is removed even when this object has no Rigidbody.
  aero::Engine::get().destroy(other.object());
  aero::Rigidbody* body = getComponent<aero::Rigidbody>();
  if (!body) {
    aero::logErrorOnce(object()->path() + ": playerscript1 needs a Rigidbody on its object");
    return;
  }
  body->freezeRotation();
  startRoutine("Unfreez");
}

aero::Routine playerscript1::Unfreez() {
  co_await aero::waitSeconds(kUnfreeze);
  // Looked up again because the body may have gone during the wait.
  if (aero::Rigidbody* body = getComponent<aero::Rigidbody>()) body->clearConstraints();
}

AERO_REGISTER(playerscript1, Behaviour) { c.routine("Unfreez", &playerscript1::Unfreez); }
