/*
 * Turns marker colliders entering a trigger into storm effects: objects go on or off at once, a
 * thunder sound plays, and the matching "off" steps are scheduled by method name. Thunder has its
 * reactions written out, while Thunder2 takes them from a table that also supplies its registered
 * fields. Both play sound through the shared PlaySound instance, and both cancel their scheduled
 * calls when disabled. The names given to invoke and those registered at the end must stay in
 * step.
 */
#include "missions/thunder.h"

#include "shell/play_sound.h"
#include "state/trigger_support.h"

namespace {

// Looks the sound manager up at each call instead of keeping a pointer, and plays nothing when
// there is none.
void thunderSound(const aero::Component& owner) {
  if (PlaySound* sound = owner.need(PlaySound::instance, "PlaySound.instance")) sound->play_thunder();
}

// One bolt of Thunder2: the tag that flashes it, how long it stays, and whether four more
// thunder sounds follow together.
struct BoltRow {
  const char* tag;
  // A pointer to member, so one table serves every Thunder2; the bolt is picked from the component
  // that was hit.
  aero::Ref<aero::Object> Thunder2::*bolt;
  const char* name;
  // Must be spelled as in the c.method list below, because the call is found by this text and the
  // compiler can't check it.
  const char* hide;  // scheduled call that hides it
  double shown;      // seconds
  bool rolls;        // "sound1" ... "sound4" after 2 s
};

// For "active3", thunder3 goes on with one sound at 0 s, four more sounds come at 2 s, and "Inv3"
// hides the bolt at 4 s. The other rows hide theirs at 2 s and have no further sounds.
constexpr BoltRow kBolts[] = {
    {"active3", &Thunder2::thunder3, "thunder3", "Inv3", 4, true},
    {"active4", &Thunder2::thunder4, "thunder4", "Inv4", 2, false},
    {"active5", &Thunder2::thunder5, "thunder5", "Inv5", 2, false},
    {"active6", &Thunder2::thunder6, "thunder6", "Inv6", 2, false},
};
constexpr const char* kRolls[] = {"sound1", "sound2", "sound3", "sound4"};
constexpr double kRollDelay = 2;

}  // namespace

// ---- Thunder -------------------------------------------------------------------------------

void Thunder::onTriggerEnter(aero::Collider& other) {
  // Three separate tests, not alternatives.
  if (flight::ownerTagged(other, "Planecol")) {
    flight::setActive(cam1, true, *this, "cam1");
    flight::setActive(cam2, false, *this, "cam2");
    thunderSound(*this);
    // Here plane_col_2 goes off 2 s after the marker enters; it is not switched on first, unlike
    // plane_col_3 in the "fire" case.
    invoke("Thunder1", 2);
  }
  // Timeline of this case: the cameras swap, the fire and plane_col_3 go on and one thunder sounds
  // at 0 s, a second thunder follows at 1 s, and plane_col_3 goes off at 2 s.
  if (flight::ownerTagged(other, "fire")) {
    flight::setActive(cam1, false, *this, "cam1");
    flight::setActive(cam2, true, *this, "cam2");
    flight::setActive(fire, true, *this, "fire");
    thunderSound(*this);
    flight::setActive(plane_col_3, true, *this, "plane_col_3");
    invoke("Thunder3", 2);
    invoke("sound1", 1);
  }
  if (flight::ownerTagged(other, "time2")) flight::setActive(cam2, false, *this, "cam2");
}

void Thunder::onDisable() { cancelInvoke(); }

void Thunder::Thunder1() { flight::setActive(plane_col_2, false, *this, "plane_col_2"); }
void Thunder::Thunder3() { flight::setActive(plane_col_3, false, *this, "plane_col_3"); }
void Thunder::sound1() { thunderSound(*this); }

// ---- Thunder2 ------------------------------------------------------------------------------

void Thunder2::onTriggerEnter(aero::Collider& other) {
  // There is no break after a match, so a collider that matches several rows would set off each of
  // them.
  for (const BoltRow& b : kBolts) {
    if (!flight::ownerTagged(other, b.tag)) continue;
    flight::setActive(this->*b.bolt, true, *this, b.name);
    thunderSound(*this);
    invoke(b.hide, b.shown);
    if (b.rolls)
      for (const char* roll : kRolls) invoke(roll, kRollDelay);
  }
}

void Thunder2::onDisable() { cancelInvoke(); }

void Thunder2::Inv3() { flight::setActive(thunder3, false, *this, "thunder3"); }
void Thunder2::Inv4() { flight::setActive(thunder4, false, *this, "thunder4"); }
void Thunder2::Inv5() { flight::setActive(thunder5, false, *this, "thunder5"); }
void Thunder2::Inv6() { flight::setActive(thunder6, false, *this, "thunder6"); }
void Thunder2::sound1() { thunderSound(*this); }
void Thunder2::sound2() { thunderSound(*this); }
void Thunder2::sound3() { thunderSound(*this); }
void Thunder2::sound4() { thunderSound(*this); }

AERO_REGISTER(Thunder, Behaviour) {
  c.field("cam1", &Thunder::cam1);
  c.field("cam2", &Thunder::cam2);
  c.field("fire", &Thunder::fire);
  c.field("plane_col_1", &Thunder::plane_col_1);
  c.field("plane_col_2", &Thunder::plane_col_2);
  c.field("plane_col_3", &Thunder::plane_col_3);
  c.field("thunder_audio", &Thunder::thunder_audio);
  c.field("gameplay", &Thunder::gameplay);
  c.field("Joystick", &Thunder::Joystick);
  c.method("Thunder1", &Thunder::Thunder1);
  c.method("Thunder3", &Thunder::Thunder3);
  c.method("sound1", &Thunder::sound1);
}

AERO_REGISTER(Thunder2, Behaviour) {
  // Fields are registered from the same table the trigger uses, so a new bolt row brings its field
  // along; its hide method still needs a c.method line.
  for (const BoltRow& b : kBolts) c.field(b.name, b.bolt);
  c.method("Inv3", &Thunder2::Inv3);
  c.method("Inv4", &Thunder2::Inv4);
  c.method("Inv5", &Thunder2::Inv5);
  c.method("Inv6", &Thunder2::Inv6);
  c.method("sound1", &Thunder2::sound1);
  c.method("sound2", &Thunder2::sound2);
  c.method("sound3", &Thunder2::sound3);
  c.method("sound4", &Thunder2::sound4);
}
