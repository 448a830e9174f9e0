/*
 * Activates the RedBox marker whose index equals a mode's saved frontier and deactivates the
 * others within the row's limit. Each registered class supplies just its name; the base
 * constructor uses it to find the kMarkers row with the mode and slot limit. The preference is
 * read once, in start, so a later change to it does not move the marker.
 */
#include "menus/unlocking.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/family_row.h"
#include "state/modes.h"

namespace {

const UnlockMarkerRow kMarkers[] = {
    // class                      mode                  marker slots
    {"unlocking",                 mode::Classic,        20},
    {"unlocking_trainny",         mode::Training,       20},
    {"unlocking_Rescue",          mode::Rescue,         10},
    {"unlocking_Modern",          mode::Modern,         10},
    {"unlocking_TowChain",        mode::TowChain,       15},
    {"unlocking_TowChainLight",   mode::TowChainNight,  15},
    {"unlocking_StuntMode",       mode::AirPlaneStunt,  20},
    {"unlocking_AJ",              mode::AirPortJam,     15},
};

const UnlockMarkerRow kNoMarker{"", 0, 0};

const UnlockMarkerRow* markerRow(const char* className) {
  return state::familyRow<UnlockMarkerRow>(kMarkers, className, kNoMarker, "unlock marker");
}

}  // namespace

UnlockMarkerBase::UnlockMarkerBase(const char* className) : row_(markerRow(className)) {}

void UnlockMarkerBase::start() {
  const char* key = frontierKey(row_->mode);
  // No key means no saved frontier to read, and the markers keep their state.
  if (!*key) return;
  // The frontier is used directly as an index: 0 activates RedBox[0] and 4 activates RedBox[4]. A
  // negative value, or one at or beyond count, leaves no marker active in the range.
  const int frontier = aero::Prefs::global().getInt(key);
  // The shorter of table limit and list wins: 20 slots with 12 entries visit 12.
  const std::size_t count = std::min(static_cast<std::size_t>(row_->markerSlots), RedBox.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (aero::Object* marker = need(RedBox, i, "RedBox"))
      marker->setActive(frontier >= 0 && i == static_cast<std::size_t>(frontier));
  }
}

namespace {

template <class T>
void markerFields(aero::ClassBuilder<T>& c) {
  using Objects = std::vector<aero::Ref<aero::Object>>;
  c.field("RedBox", static_cast<Objects T::*>(&UnlockMarkerBase::RedBox));
}

}  // namespace

AERO_REGISTER(unlocking, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_trainny, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_Rescue, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_Modern, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_TowChain, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_TowChainLight, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_StuntMode, Behaviour) { markerFields(c); }
AERO_REGISTER(unlocking_AJ, Behaviour) { markerFields(c); }
