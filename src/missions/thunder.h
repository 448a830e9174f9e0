#pragma once
// Lightning over a course, with thunder through the sound manager. Thunder switches the
// storm's two cameras and the fire as the aircraft's marker colliders pass; Thunder2 flashes
// one of four bolts. A storm switched off mid-flash drops its pending calls, as its routines
// would end.

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

class Thunder : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> cam1, cam2, fire, plane_col_2, plane_col_3;
  // Kept for the scenes; no part of the behaviour.
  aero::Ref<aero::Object> plane_col_1, gameplay, Joystick;
  aero::Ref<aero::AudioSource> thunder_audio;

  void onTriggerEnter(aero::Collider& other) override;
  void onDisable() override;

  // ---- run by name (scheduled calls) ------------------------------------------------------
  void Thunder1();  // hides plane_col_2
  void Thunder3();  // hides plane_col_3
  void sound1();    // one thunder sound
};

class Thunder2 : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> thunder3, thunder4, thunder5, thunder6;  // the bolts

  void onTriggerEnter(aero::Collider& other) override;
  void onDisable() override;

  // ---- run by name (scheduled calls) ------------------------------------------------------
  void Inv3();  // each hides the bolt of its number
  void Inv4();
  void Inv5();
  void Inv6();
  void sound1();  // each plays one thunder sound
  void sound2();
  void sound3();
  void sound4();
};
