#pragma once
// The swipe camera: a swipe swings the camera rig to its left, right or upper view of the
// aircraft by playing the rig's clips; a swipe during a swing is ignored.

#include "platform/animation/animation.h"
#include "platform/core/object.h"

class rotate_cam : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> camera_obj;  // the rig holding the four "camera_rot_*" clips

  void start() override;
  void update() override;

  // Scheduled by name: play a side's clip forwards...
  void left_anim();
  void right_anim();
  void up_anim();
  // ...and settle on that side, so the next swipe is accepted.
  void set_true_other_l();
  void set_true_other_r();
  void set_true_other_u();

  enum Side { Left, Up, Right, Down };

 private:
  void move(Side side);
  void playForwards(Side side);
  void settleOn(Side side);
  void setAll(bool value);
  bool& flag(Side side);

  aero::Ref<aero::Animation> anim;
  aero::Vec2 posF{0, 0};
  aero::Vec2 posL{0, 0};
  // Availability: in a settled view only the current side's flag is false; all false mid-move.
  bool left = true, right = true, up = true, down = true;
};
