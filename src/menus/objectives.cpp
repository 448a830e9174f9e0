#include "menus/objectives.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

const ObjectivePanelsRow kPanels[] = {
    // class                  current key       panel slots
    {"objectives",            "NewLevels",      20},
    {"objectives_trainny",    "T_NewLevels",    20},
    {"objectives_Rescue",     "R_NewLevels",    10},
    {"objectives_towchain",   "TC_NewLevels",   20},
};

const ObjectivePanelsRow kNoPanels{"", "", 0};

const ObjectivePanelsRow* panelsRow(const char* className) {
  for (const auto& row : kPanels)
    if (std::strcmp(row.className, className) == 0) return &row;
  aero::logError(std::string("objective panels ") + className + " have no row in the panel table");
  return &kNoPanels;
}

}  // namespace

ObjectivePanelsBase::ObjectivePanelsBase(const char* className) : row_(panelsRow(className)) {}

void ObjectivePanelsBase::ShowObjective() {
  if (!*row_->currentKey) return;
  const int shown = aero::Prefs::global().getInt(row_->currentKey) - 1;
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
