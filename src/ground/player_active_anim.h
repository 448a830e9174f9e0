#pragma once
// Where the drive ends and the chosen aircraft takes over: a fade, a cut from the drive camera
// to the scene's own camera, then the aircraft chosen in the hangar is shown.

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "state/chosen_aircraft.h"

class PlayerActive_Anim : public aero::Behaviour, public state::ChosenAircraft {
 public:
  aero::Ref<aero::Object> fade;
  aero::Ref<aero::Camera> _driveCam, CamComp;

  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine Reveal();
};
