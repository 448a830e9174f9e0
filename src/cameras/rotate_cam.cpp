/*
 * Turns finished touches into swings of a camera rig between side views. update() measures the
 * swipe and calls move(), which starts a clip and schedules the rest by name: playForwards() for
 * the second half of a side-to-side swing and settleOn() at its end. The four flags tie these
 * together: all true is the neutral view, all false a swing under way, and a single false one
 * marks the current side.
 */
#include "cameras/rotate_cam.h"

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace {

struct SideRow {
  const char* clip;
  const char* animCall;   // scheduled clip call; none for the down view
  const char* settleCall; // scheduled flag reset
};

// Indexed by rotate_cam::Side; also the order in which the current side is looked for.
constexpr SideRow kSides[] = {
    {"camera_rot_left", "left_anim", "set_true_other_l"},
    {"camera_rot_up", "up_anim", "set_true_other_u"},
    {"camera_rot_right", "right_anim", "set_true_other_r"},
    {"camera_rot_down", nullptr, nullptr},
};

constexpr float kSwipePixels = 80;
constexpr double kFirstSwingSettle = 2.51;  // from the neutral view
constexpr double kReverseSeconds = 2.5;     // the current side's clip played backwards
// The reversed clip takes the first 2.5 of these seconds, which leaves 2.6 for the new side's clip
// before swipes are accepted again.
constexpr double kSideToSideSettle = 5.1;

}  // namespace

void rotate_cam::start() {
  if (aero::Object* rig = camera_obj.get()) anim = rig->getComponent<aero::Animation>();
}

// Returns a reference so that settleOn() can write the flag as well as move() read it.
bool& rotate_cam::flag(Side side) {
  switch (side) {
    case Left: return left;
    case Up: return up;
    case Right: return right;
    case Down: break;
  }
  return down;
}

void rotate_cam::setAll(bool value) { left = right = up = down = value; }

void rotate_cam::update() {
  for (const aero::Touch& t : aero::Input::get().touches()) {
    if (t.phase == aero::TouchPhase::Began) posF = posL = t.position;
    if (t.phase == aero::TouchPhase::Moved) posL = t.position;
    if (t.phase == aero::TouchPhase::Ended) {
      // Positive for a swipe to the left: from x 300 to 200 gives 100 and picks Left. From 300 to
      // 400 gives -100 and picks Right, but only if y grew by less than 80.
      float dx = posF.x - posL.x;
      if (dx > kSwipePixels)
        move(Left);
      else if (dx > -kSwipePixels)
        move(Up);  // taps and short drags swing up
      else if (posF.y - posL.y > -kSwipePixels)
        move(Right);
    }
  }
}

// update() passes only Left, Up and Right, so the null call names of the down row are not
// scheduled.
void rotate_cam::move(Side side) {
  if (!flag(side)) return;  // already there, or a swing is under way
  aero::Animation* a = anim.get();
  if (!a) {
    aero::logErrorOnce("rotate_cam on " + object()->path() +
                       ": camera_obj has no Animation with the camera clips");
    return;
  }
  const SideRow& to = kSides[side];
  if (left && right && up && down) {
    // An earlier reverse swing may have left a clip at speed -1, so the speeds are set before
    // playing.
    for (const SideRow& row : kSides) a->state(row.clip).setSpeed(1);
    setAll(false);
    a->play(to.clip);
    invoke(to.settleCall, kFirstSwingSettle);
    return;
  }
  // Swing back out of the current side first, then into the new one.
  for (Side current : {Left, Up, Right, Down}) {
    // Of the settled flags only the current side's is false, so this skips every other side.
    if (current == side || flag(current)) continue;
    aero::AnimationState back = a->state(kSides[current].clip);
    back.setSpeed(-1);
    // Played backwards, a clip has to start from its end; from time 0 nothing would be left to
    // play.
    back.setTime(back.length());
    a->play(kSides[current].clip);
    setAll(false);
    a->state(to.clip).setSpeed(1);
    invoke(to.animCall, kReverseSeconds);
    invoke(to.settleCall, kSideToSideSettle);
    return;
  }
}

// Clears the flags again, so the rig stays closed to swipes until settleOn() runs.
void rotate_cam::playForwards(Side side) {
  setAll(false);
  aero::Animation* a = anim.get();
  if (!a) return;
  a->state(kSides[side].clip).setSpeed(1);
  a->play(kSides[side].clip);
}

// Raises all flags before lowering one, which ends the all-false state that blocks move().
void rotate_cam::settleOn(Side side) {
  setAll(true);
  flag(side) = false;
}

void rotate_cam::left_anim() { playForwards(Left); }
void rotate_cam::right_anim() { playForwards(Right); }
void rotate_cam::up_anim() { playForwards(Up); }
void rotate_cam::set_true_other_l() { settleOn(Left); }
void rotate_cam::set_true_other_r() { settleOn(Right); }
void rotate_cam::set_true_other_u() { settleOn(Up); }

AERO_REGISTER(rotate_cam, Behaviour) {
  c.field("camera_obj", &rotate_cam::camera_obj);
  c.method("left_anim", &rotate_cam::left_anim);
  c.method("right_anim", &rotate_cam::right_anim);
  c.method("up_anim", &rotate_cam::up_anim);
  c.method("set_true_other_l", &rotate_cam::set_true_other_l);
  c.method("set_true_other_r", &rotate_cam::set_true_other_r);
  c.method("set_true_other_u", &rotate_cam::set_true_other_u);
}
