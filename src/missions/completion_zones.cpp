#include "missions/completion_zones.h"

#include <iterator>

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

// The display model of aircraft n, with its field name.
struct DisplayModel {
  aero::Ref<aero::Object> AircraftDisplayZone::*field;
  const char* name;
};
constexpr DisplayModel kModels[] = {
    {&AircraftDisplayZone::player_0, "player_0"}, {&AircraftDisplayZone::player_1, "player_1"},
    {&AircraftDisplayZone::player_2, "player_2"}, {&AircraftDisplayZone::player_3, "player_3"},
    {&AircraftDisplayZone::player_4, "player_4"}, {&AircraftDisplayZone::player_5, "player_5"},
};

}  // namespace

CompletionZone::CompletionZone(const char* className)
    : row_(state::familyRow<CompletionZoneRow>(kZones, className, kNoZone, "completion zone")) {}

void CompletionZone::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::Camera* cam = need(Ena_Cam, "Ena_Cam")) cam->setEnabled(true);
  other.object()->setActive(false);
  showGoal();
  startRoutine(Completed(), "Completed");
}

aero::Routine CompletionZone::Completed() {
  co_await aero::waitSeconds(row_->wait);
  state::completeLevel(*this);
}

void AircraftDisplayZone::showGoal() {
  // Any other number shows none.
  const int n = state::MenuManager::plane_number;
  if (n < 0 || n >= static_cast<int>(std::size(kModels))) return;
  flight::setActive(this->*kModels[n].field, true, *this, kModels[n].name);
}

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
  zoneFields(c);
  for (const DisplayModel& m : kModels)
    c.field(m.name, static_cast<aero::Ref<aero::Object> T::*>(m.field));
}

}  // namespace

AERO_REGISTER(ModernLvl_Comp, Behaviour) { displayFields(c); }
AERO_REGISTER(RescueLvl_Comp, Behaviour) { displayFields(c); }
AERO_REGISTER(RescueLvl3_Comp, Behaviour) {
  zoneFields(c);
  c.field("parachute", &RescueLvl3_Comp::parachute);
}
AERO_REGISTER(Lvl5Scripts, Behaviour) {}
