/*
 * Switches the panels in Objctive so that the one picked by a saved level number is active. The
 * four registered classes differ only in the name they pass to the base constructor, which finds
 * the kPanels row holding their mode and panel limit. ShowObjective turns that mode into a
 * preference key and reads it afresh on each call.
 */
#include "menus/objectives.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/family_row.h"
#include "state/modes.h"

namespace {

const ObjectivePanelsRow kPanels[] = {
    // class                  mode             panel slots
    {"objectives",            mode::Classic,   20},
    {"objectives_trainny",    mode::Training,  20},
    {"objectives_Rescue",     mode::Rescue,    10},
    {"objectives_towchain",   mode::TowChain,  20},
};

const ObjectivePanelsRow kNoPanels{"", 0, 0};

const ObjectivePanelsRow* panelsRow(const char* className) {
  return state::familyRow<ObjectivePanelsRow>(kPanels, className, kNoPanels, "objective panels");
}

}  // namespace

ObjectivePanelsBase::ObjectivePanelsBase(const char* className) : row_(panelsRow(className)) {}

void ObjectivePanelsBase::ShowObjective() {
  const char* key = currentLevelKey(row_->mode);
  // With an empty key the panels stay as they are.
  if (!*key) return;
  // Saved levels count from 1 and panels from 0: a saved 3 shows Objctive[2], while a saved 0
  // gives -1 and hides every panel in range.
  const int shown = aero::Prefs::global().getInt(key) - 1;
  const std::size_t count = std::min(static_cast<std::size_t>(row_->panelSlots), Objctive.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (aero::Object* panel = need(Objctive, i, "Objctive"))
      panel->setActive(shown >= 0 && i == static_cast<std::size_t>(shown));
  }
}

namespace {

template <class T>
void panelMembers(aero::ClassBuilder<T>& c) {
  using Objects = std::vector<aero::Ref<aero::Object>>;
  c.field("Objctive", static_cast<Objects T::*>(&ObjectivePanelsBase::Objctive));
  c.method("ShowObjective", static_cast<void (T::*)()>(&ObjectivePanelsBase::ShowObjective));
}

}  // namespace

AERO_REGISTER(objectives, Behaviour) { panelMembers(c); }
AERO_REGISTER(objectives_trainny, Behaviour) { panelMembers(c); }
AERO_REGISTER(objectives_Rescue, Behaviour) { panelMembers(c); }
AERO_REGISTER(objectives_towchain, Behaviour) { panelMembers(c); }
