#pragma once
// The opening cut-scene, played when "CutScene" holds 1 (and then stored as 2); otherwise the
// level starts straight on the vehicle's camera and controls.

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

class Cut_Scene : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> EnvScene, GameMange, Env, BlackScreen;
  aero::Ref<aero::Camera> Cam1, Cam2;
  aero::Ref<aero::Camera> _drivecam;    // the vehicle controller's camera
  aero::Ref<aero::Canvas> _DriveCanvas;  // the vehicle controller's on-screen controls

  void start() override;
  aero::Routine cutscene();

 private:
  void enable(const aero::Ref<aero::Camera>& cam, bool on, const char* field) const;
};
