#pragma once
// `Animator`: one clip that plays while the component is enabled, for props and hints that
// only ever switch on and off (ring pulses, scroll hints, barrier cubes). Scene data: "clip"
// (clip data, see clip.h; its wrap applies, so a looping pulse says "loop") and "speed".
// Enabling starts the clip from its start (its end when the speed is negative); disabling
// stops it and leaves the pose where it was. It advances in phase 8 like `Animation`.

#include "platform/animation/clip.h"
#include "platform/animation/player.h"
#include "platform/core/object.h"

namespace aero {

class Animator : public Behaviour {
 public:
  AnimationClipData clip;
  float speed = 1;  // multiplies the frame time; negative plays backwards

  bool isPlaying() const { return player_.playing; }
  float time() const { return static_cast<float>(player_.time); }  // seconds

  void onEnable() override;
  void onDisable() override;

 private:
  static void step(Behaviour& self, float dt);
  anim::ClipPlayer player_;
};

}  // namespace aero
