#pragma once
// The nitro boost controls: boost on widens the camera, swaps the x1/x2 buttons, shows the
// boost particles and kicks the aircraft's speed factor; boost off puts everything back. The
// aircraft controller then eases the factor back towards its cruise value.

#include "platform/core/object.h"
#include "platform/render/camera.h"

class SpeedBooster : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> ParticalEffect;
  aero::Ref<aero::Object> x1_btn;  // the normal-speed button
  aero::Ref<aero::Object> x2_btn;  // the boost button
  aero::Ref<aero::Camera> myCam;

  void NitroSpeed_Down();  // boost on
  void NitroSpeed_Up();    // boost off
};
