/*
 * Raises Game_Manager::isFailed on a "Player" collision, then deactivates its own object;
 * Game_Manager's update shows the result.
 */
#include "flight/fail_script.h"

#include "flight/game_manager.h"
#include "state/trigger_support.h"

void FAilScript::onCollisionEnter(const aero::Collision& hit) {
  if (!flight::ownerTagged(hit, "Player")) return;
  Game_Manager::isFailed = true;
  object()->setActive(false);
}

AERO_REGISTER(FAilScript, Behaviour) {}
