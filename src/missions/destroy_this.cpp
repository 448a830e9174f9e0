/*
 * Handles the taking of a collectible in one trigger call, then removes its object through a
 * delayed call. The handler updates the chain, the shared item count, the collider and the sound
 * while the object still exists.
 */
#include "missions/destroy_this.h"

#include "missions/follow_checkpoints.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/play_sound.h"
#include "state/game_manager_state.h"
#include "state/trigger_support.h"

namespace {
constexpr double kRemoveDelay = 0.1;
}

void destroy_this::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player") || !play_once) return;
  // Cleared before anything else, so another player collider entering during the delay cannot
  // count the item twice.
  play_once = false;
  // Scheduled by name, so the string must match the registered method.
  invoke("destroy_this_obj", kRemoveDelay);
  // A level without a chain of its own reveals nothing; the take still counts.
  if (Follow_Checkpoints* chain = Follow_Checkpoints::Chk_instance.get())
    chain->activate_checkpoint(this_number);
  ++state::Game_Manager::sprite_obj_count;
  if (auto* box = getComponent<aero::BoxCollider>())
    box->setEnabled(false);
  else
    aero::logErrorOnce(object()->path() + ": destroy_this needs a box collider on its object");
  if (PlaySound* sound = need(PlaySound::instance, "PlaySound.instance"))
    sound->PlayCollectSound();
}

void destroy_this::destroy_this_obj() {
  play_once = true;
  aero::engine().destroy(object());
}

AERO_REGISTER(destroy_this, Behaviour) {
  c.field("this_number", &destroy_this::this_number);
  c.method("destroy_this_obj", &destroy_this::destroy_this_obj);
}
