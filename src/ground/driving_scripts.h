#pragma once
// Small scripted pieces of the driving levels: a parking point that holds the vehicle before
// revealing the next one, a vehicle swap behind a fade, the opening cut-scene, a box that
// briefly steadies the vehicle that knocks it away, and a probe that slides until it meets an
// arrow. None of them reports to a level manager.

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

// The first of two parking points: holds the vehicle for 2 s, then shows the second point.
class Parking2Points_Mode : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> NPI;             // shown while the vehicle is held
  aero::Ref<aero::Object> parking1;        // this point, removed once the hold is over
  aero::Ref<aero::Object> parking2;        // the second point, shown then
  aero::Ref<aero::Object> Finish1stArrow;  // the arrow to this point, hidden then

  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine parkingpoint();

 private:
  aero::Ref<aero::Object> car;
};

// Swaps the player's vehicle for `car2` behind a fade, then removes itself.
class BoattriggerLvl_2 : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> fadeScreen, car2, hurdlesoff;

  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine BoatOn();

 private:
  aero::Ref<aero::Object> car;
};

// The opening cut-scene, played when "CutScene" holds 1 (and then stored as 2); otherwise the
// level starts straight on the vehicle's camera and controls.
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

// Knocking a box tagged "Rbox" away removes it and holds the rotation of this object's
// rigid body for 0.3 s, so the vehicle does not tip over it.
class playerscript1 : public aero::Behaviour {
 public:
  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine Unfreez();
};

// A probe sliding 0.5 units along its own x axis every frame (per frame, not per second) that
// jumps back to `trnsfrm` when it hits an arrow.
class chk_collider : public aero::Behaviour {
 public:
  aero::Ref<aero::Transform> trnsfrm;

  void update() override;
  void onCollisionEnter(const aero::Collision& hit) override;
};
