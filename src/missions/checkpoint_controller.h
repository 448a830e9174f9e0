#pragma once
// One checkpoint of a trigger chain. Passing the shown checkpoint hides it and shows the next
// one; the position of the chain is the class-wide Counter, shared by every chain of the scene.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "state/checkpoint_state.h"

class CheckpointController : public aero::Behaviour, public state::CheckpointController {
 public:
  std::vector<aero::Ref<aero::Object>> checkpoints;  // the whole chain, in order
  aero::Ref<aero::AudioSource> Sound_checkpoint;     // may be empty

  void start() override;
  void onTriggerEnter(aero::Collider& other) override;

 private:
  int length = 0;
  bool singlecheck = false;  // this checkpoint has been passed
};
