/*
 * Runs the dance show from a single trigger. The visitor's tag selects a row of a fixed table, and
 * that row gives both the material for the dancer and the clip to play. The trigger handler does
 * the immediate changes, switches the effect on and then starts a timed routine, which relies on
 * the effect being on already. A visitor whose tag is in no row changes nothing.
 */
#include "missions/superhero_enable.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "state/trigger_support.h"

namespace {

// The visitor's tag picks the costume and the dance.
struct DanceRow {
  const char* tag;
  // A pointer to member, so the constant table can name a material while the value is read from
  // the component that was triggered.
  aero::Material superheroEnable::*costume;
  const char* clip;
};

// Seven tags share four materials, so the clip is what sets some rows apart: "superhero1" and
// "superhero4" both wear hero2 but dance "Dance2" and "Dance5".
constexpr DanceRow kDances[] = {
    {"superhero",  &superheroEnable::hero1, "Dance1"},
    {"superhero1", &superheroEnable::hero2, "Dance2"},
    {"superhero2", &superheroEnable::hero3, "Dance3"},
    {"superhero3", &superheroEnable::hero4, "Dance4"},
    {"superhero4", &superheroEnable::hero2, "Dance5"},
    {"superhero5", &superheroEnable::hero3, "Dance6"},
    {"superhero6", &superheroEnable::hero1, "Dance7"},
};

// Child `index` of the visitor, which the scene must give it.
void setChildActive(const aero::Component& owner, aero::Object& visitor, std::size_t index, bool active) {
  // A visitor with too few children gets a logged error instead of an out-of-range access, and the
  // rest of the show goes on.
  if (index < visitor.childCount()) {
    visitor.child(index)->setActive(active);
    return;
  }
  aero::logErrorOnce(owner.object()->path() + ": superheroEnable: the visitor " + visitor.path() +
                     " has no child " + std::to_string(index));
}

}  // namespace

void superheroEnable::onTriggerEnter(aero::Collider& other) {
  const DanceRow* dance = nullptr;
  // The first matching row wins, so the table's order decides if more than one would match.
  for (const DanceRow& row : kDances)
    if (flight::ownerTagged(other, row.tag)) {
      dance = &row;
      break;
    }
  if (!dance) return;

  if (aero::Object* dancer = need(_herosoper, "_herosoper")) {
    if (auto* skin = dancer->getComponent<aero::SkinnedMeshRenderer>())
      skin->setMaterial(this->*dance->costume);
    else
      aero::logErrorOnce(object()->path() + ": superheroEnable: _herosoper " + dancer->path() +
                         " has no skinned mesh renderer");
  }
  aero::Object& visitor = *other.object();
  setChildActive(*this, visitor, 0, true);
  setChildActive(*this, visitor, 1, false);
  if (aero::Animation* anim = need(AnimDance, "AnimDance")) anim->play(dance->clip);
  flight::setActive(Effect, true, *this, "Effect");
  startRoutine(hero(), "hero");
}

// Counted from the start of the routine: the superhero appears at 1.8 s as the first burst ends,
// the second burst starts at 5.9 s, and both go off at 7.7 s.
aero::Routine superheroEnable::hero() {
  co_await aero::waitSeconds(1.8);
  flight::setActive(Superhero, true, *this, "Superhero");
  flight::setActive(Effect, false, *this, "Effect");
  co_await aero::waitSeconds(4.1);
  flight::setActive(Effect, true, *this, "Effect");
  co_await aero::waitSeconds(1.8);
  flight::setActive(Superhero, false, *this, "Superhero");
  flight::setActive(Effect, false, *this, "Effect");
}

AERO_REGISTER(superheroEnable, Behaviour) {
  c.field("AnimDance", &superheroEnable::AnimDance);
  c.field("Effect", &superheroEnable::Effect);
  c.field("Superhero", &superheroEnable::Superhero);
  c.field("hero1", &superheroEnable::hero1);
  c.field("hero2", &superheroEnable::hero2);
  c.field("hero3", &superheroEnable::hero3);
  c.field("hero4", &superheroEnable::hero4);
  c.field("_herosoper", &superheroEnable::_herosoper);
  c.routine("hero", &superheroEnable::hero);
}
