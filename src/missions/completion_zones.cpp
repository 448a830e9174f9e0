/*
 * Turns the player's entry into a zone into a completed level. CompletionZone fixes the sequence
 * of camera, hidden aircraft, goal display and timed completion, while subclasses supply showGoal
 * and the class name picks the wait from kZones. Lvl5Scripts stands apart and completes the level
 * directly from its trigger.
 */
#include "missions/completion_zones.h"

#include "state/family_row.h"
#include "state/heli_controller_state.h"
#include "state/menu_manager_state.h"
#include "state/trigger_support.h"

namespace {

const CompletionZoneRow kZones[] = {
    // class             wait (s)
    {"ModernLvl_Comp",   3},
    {"RescueLvl_Comp",   2},
    {"RescueLvl3_Comp",  1.5},
};

const CompletionZoneRow kNoZone{"", 0};

}  // namespace

CompletionZone::CompletionZone(const char* className)
    : row_(state::familyRow<CompletionZoneRow>(kZones, className, kNoZone, "completion zone")) {}

void CompletionZone::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::Camera* cam = need(Ena_Cam, "Ena_Cam")) cam->setEnabled(true);
  // The aircraft is hidden before showGoal puts the display model or parachute in its place.
  other.object()->setActive(false);
  showGoal();
  // The routine is started on the zone, not on the aircraft that was just deactivated.
  startRoutine(Completed(), "Completed");
}

aero::Routine CompletionZone::Completed() {
  // RescueLvl3_Comp, for example, completes 1.5 s after entry.
  co_await aero::waitSeconds(row_->wait);
  state::completeLevel(*this);
}

// Any number outside 0 to 5 shows none.
void AircraftDisplayZone::showGoal() { activateChosen(*this); }

void RescueLvl3_Comp::showGoal() { flight::setActive(parachute, true, *this, "parachute"); }

void Lvl5Scripts::onTriggerEnter(aero::Collider& other) {
  if (flight::ownerTagged(other, "Player")) state::completeLevel(*this);
}

namespace {

template <class T>
void zoneFields(aero::ClassBuilder<T>& c) {
  c.field("Ena_Cam", static_cast<aero::Ref<aero::Camera> T::*>(&CompletionZone::Ena_Cam));
  c.routine("Completed", &CompletionZone::Completed);
}

template <class T>
void displayFields(aero::ClassBuilder<T>& c) {
  // Display zones expose the shared zone members plus those of ChosenAircraft; RescueLvl3_Comp
  // adds its parachute instead.
  zoneFields(c);
  state::ChosenAircraft::registerFields(c);
}

}  // namespace

AERO_REGISTER(ModernLvl_Comp, Behaviour) { displayFields(c); }
AERO_REGISTER(RescueLvl_Comp, Behaviour) { displayFields(c); }
AERO_REGISTER(RescueLvl3_Comp, Behaviour) {
  zoneFields(c);
  c.field("parachute", &RescueLvl3_Comp::parachute);
}
AERO_REGISTER(Lvl5Scripts, Behaviour) {}
