/*
 * Moves a mode's saved progress on after a completed level. Each class passes its name to the base
 * constructor, which picks the matching row of kCompletions; start then follows that row's
 * variant. Both variants compare the stored frontier with the stored current level before moving
 * either, and write them back to the global preferences.
 */
#include "menus/levelcomplete.h"

#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "state/family_row.h"
#include "state/modes.h"

namespace {

using Variant = CompletionVariant;

// A 0 in the modes column is an unused slot, which the loop in start skips.
const LevelCompleteRow kCompletions[] = {
    // class                     variant                    log lines  modes
    {"Levelcomplete",            Variant::AdvanceAtFrontier, false,    {2, 0}},
    {"Levelcomplete_trainny",    Variant::AdvanceAtFrontier, false,    {1, 0}},
    {"Levelcomplete_Rescue",     Variant::AdvanceAtFrontier, false,    {3, 0}},
    {"Levelcomplete_Modern",     Variant::AdvanceAtFrontier, false,    {6, 0}},
    {"Levelcomplete_Stunt",      Variant::AdvanceAtFrontier, true,     {5, 0}},
    {"Levelcomplete_towchain",   Variant::AlwaysAdvance,     false,    {4, 8}},
    {"Levelcomplete_AJ",         Variant::AlwaysAdvance,     false,    {9, 0}},
};

const LevelCompleteRow kNoCompletion{"", Variant::AdvanceAtFrontier, false, {0, 0}};

const LevelCompleteRow* completionRow(const char* className) {
  return state::familyRow<LevelCompleteRow>(kCompletions, className, kNoCompletion, "completion bookkeeping");
}

int read(const std::string& key) { return aero::Prefs::global().getInt(key); }

// Adds one, but never carries a key past its range: the frontier stops at the level count
// and the current level at one past it (the mode is finished), so replaying the last level
// after finishing the mode cannot open levels that do not exist.
void advance(const std::string& key, int ceiling) {
  const int value = read(key);
  if (value < ceiling) aero::Prefs::global().setInt(key, value + 1);
}

// With a level count of 10, the current level can reach 11 while the frontier stops at 10.
void advanceCurrent(const ModeInfo& m) { advance(m.currentLevelKey, m.levelCount + 1); }
void advanceFrontier(const ModeInfo& m) { advance(m.frontierKey, m.levelCount); }

void advanceAtFrontier(const ModeInfo& m, bool logLines) {
  // First completion: current 1 and frontier 0 become 2 and 1. The frontier is set outright, so a
  // negative value also lands on 1.
  if (read(m.currentLevelKey) == 1 && read(m.frontierKey) < 1) {
    aero::Prefs::global().setInt(m.frontierKey, 1);
    advanceCurrent(m);
    return;
  }
  // Current 4 with frontier 3 becomes 5 and 4. A replay with current 2 and frontier 3 changes
  // neither.
  if (read(m.frontierKey) < read(m.currentLevelKey)) {
    advanceFrontier(m);
    advanceCurrent(m);
  } else if (logLines) {
    aero::device::log("inside else  of else condition");
  }
  if (logLines)
    aero::device::log("complete values of " + m.frontierKey + ": " +
                      std::to_string(read(m.frontierKey)));
}

void alwaysAdvance(const ModeInfo& m) {
  if (read(m.currentLevelKey) == 1 && read(m.frontierKey) < 1)
    aero::Prefs::global().setInt(m.frontierKey, 1);
  else if (read(m.frontierKey) < read(m.currentLevelKey))
    advanceFrontier(m);
  // Moves last, because the tests above need the level just completed. A replay with current 2 and
  // frontier 5 ends with current 3 and frontier still 5.
  advanceCurrent(m);
}

}  // namespace

LevelCompleteBase::LevelCompleteBase(const char* className) : row_(completionRow(className)) {}

void LevelCompleteBase::start() {
  // This variant uses the row's first mode and does not look at the selected mode.
  if (row_->variant == Variant::AdvanceAtFrontier) {
    if (const ModeInfo* m = findMode(row_->modes[0])) advanceAtFrontier(*m, row_->logLines);
    return;
  }
  // The tow-chain class serves modes 4 and 8, so the selection decides whose keys move; if it
  // matches neither, nothing is written.
  const int selected = read("ModeSelect");
  for (int mode : row_->modes)
    if (mode != 0 && mode == selected)
      if (const ModeInfo* m = findMode(mode)) alwaysAdvance(*m);
}

AERO_REGISTER(Levelcomplete, Behaviour) {}
AERO_REGISTER(Levelcomplete_trainny, Behaviour) {}
AERO_REGISTER(Levelcomplete_Rescue, Behaviour) {}
AERO_REGISTER(Levelcomplete_Modern, Behaviour) {}
AERO_REGISTER(Levelcomplete_Stunt, Behaviour) {}
AERO_REGISTER(Levelcomplete_towchain, Behaviour) {}
AERO_REGISTER(Levelcomplete_AJ, Behaviour) {}
