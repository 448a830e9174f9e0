/*
 * Each player entry plays the sound, but only the first advances the shared Counter and activates
 * the entry at its new value.
 */
#include "missions/checkpoint_controller.h"

#include "state/trigger_support.h"

void CheckpointController::start() { length = static_cast<int>(checkpoints.size()); }

void CheckpointController::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::AudioSource* sound = Sound_checkpoint.get()) sound->play();
  if (singlecheck) return;

  ++Counter;
  // Beyond the last entry nothing is shown: with 5 checkpoints, a Counter of 5 fails this test.
  if (Counter >= 0 && Counter < length) {
    if (aero::Object* next = need(checkpoints, static_cast<std::size_t>(Counter), "checkpoints"))
      next->setActive(true);
  }
  singlecheck = true;
  object()->setActive(false);
}

AERO_REGISTER(CheckpointController, Behaviour) {
  c.field("checkpoints", &CheckpointController::checkpoints);
  c.field("Sound_checkpoint", &CheckpointController::Sound_checkpoint);
  c.statik("Counter", &CheckpointController::Counter);
}
