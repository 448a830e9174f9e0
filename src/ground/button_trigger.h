#pragma once
// The start and the water drop of the rescue flight levels: an intro camera, then the level's
// objective panel for three seconds of real time, then play; over the fire, an action button
// that drops the water, cuts to the fire's camera and puts the fire out. ButtonTrigger and
// ButtonTrigger_Lvl1 are the same component under two names.

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

class ButtonTriggerBase : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Button, Water_Supply, Checkpoint, gameplay, CompCam, Fire, startCAm, ObjectivePannal;
  aero::Ref<aero::AudioSource> AirplanSound;

  void start() override;
  void update() override;
  void onTriggerEnter(aero::Collider& other) override;
  void onTriggerExit(aero::Collider& other) override;

  // ---- bound to the action button ----------------------------------------------------------
  void PerformWork();

  // ---- run by name (scheduled calls) ------------------------------------------------------
  void Startplz();    // the objective panel, the world nearly stopped
  void PressOkBtn();  // play begins
  void Waitplz();     // the fire is out

 protected:
  ButtonTriggerBase() = default;
};

class ButtonTrigger : public ButtonTriggerBase {};
class ButtonTrigger_Lvl1 : public ButtonTriggerBase {};
