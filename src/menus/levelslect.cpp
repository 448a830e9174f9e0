/*
 * Drives the level pages: which buttons can be pressed and which ring is lit. The class name picks
 * a row of kPages; start applies the row's first button rule, then every update redoes the rings
 * and applies the second. The stored keys of the row's mode are read again on each pass, so
 * progress saved elsewhere shows at the next update.
 */
#include "menus/levelslect.h"

#include <algorithm>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "state/family_row.h"
#include "state/modes.h"

namespace {

using Rule = LevelButtonRule;
constexpr int kAll = LevelPageRow::kAllRings;

// Modern is the one page whose two rules differ: start locks the buttons past the frontier, and
// later frames only open buttons.
const LevelPageRow kPages[] = {
    // class                        mode                   rings  before first frame  every frame
    {"levelslect",                  mode::Classic,         20,    Rule::UpToFrontier, Rule::UpToFrontier},
    {"levelslect_trainny",          mode::Training,        20,    Rule::UpToFrontier, Rule::UpToFrontier},
    {"levelslect_Rescue",           mode::Rescue,          kAll,  Rule::WholeList,    Rule::WholeList},
    {"levelslect_Modern",           mode::Modern,          kAll,  Rule::WholeList,    Rule::UpToFrontier},
    {"levelslect_towChain",         mode::TowChain,        15,    Rule::WholeList,    Rule::WholeList},
    {"levelselect_towchain_light",  mode::TowChainNight,   15,    Rule::WholeList,    Rule::WholeList},
    {"levelslect_stunt",            mode::AirPlaneStunt,   20,    Rule::UpToFrontier, Rule::UpToFrontier},
    {"levelslect_AJ",               mode::AirPortJam,      15,    Rule::WholeList,    Rule::WholeList},
};

// A page class without a row drives nothing rather than reading keys of another mode.
const LevelPageRow kNoPage{"", 0, 0, Rule::UpToFrontier, Rule::UpToFrontier};

const LevelPageRow* pageRow(const char* className) {
  return state::familyRow<LevelPageRow>(kPages, className, kNoPage, "level page");
}

// Builds a label for log messages, such as "lvlss[3]".
std::string entryName(const char* list, std::size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

}  // namespace

LevelPageBase::LevelPageBase(const char* className) : row_(pageRow(className)) {}

void LevelPageBase::start() { applyButtons(row_->atStart); }

void LevelPageBase::update() {
  applyRings();
  applyButtons(row_->everyFrame);
}

void LevelPageBase::applyRings() {
  const char* currentKey = currentLevelKey(row_->mode);
  // Dereferenced without a null test, so a mode without a key must yield an empty string here, not
  // a null pointer.
  if (!*currentKey) return;
  // Levels count from 1 and rings from 0, so current level 3 lights Rings[2]. An unset level of 0
  // gives -1, which lights none.
  const int lit = aero::Prefs::global().getInt(currentKey) - 1;
  const std::size_t slots =
      row_->ringSlots == LevelPageRow::kAllRings ? Rings.size() : static_cast<std::size_t>(row_->ringSlots);
  // The shorter length wins: 20 slots with 12 rings visits 12. Rings past the slot count are not
  // touched.
  const std::size_t count = std::min(slots, Rings.size());
  for (std::size_t i = 0; i < count; ++i) {
    aero::Object* ring = need(Rings, i, "Rings");
    if (!ring) continue;
    const bool on = lit >= 0 && i == static_cast<std::size_t>(lit);
    auto* animator = ring->getComponentInChildren<aero::Animator>(true);
    auto* image = ring->getComponentInChildren<aero::Image>(true);
    if (animator) animator->setEnabled(on);
    if (image) image->setEnabled(on);
    if (!animator || !image)
      aero::logErrorOnce(ring->path() + ": a ring needs an Animator and an Image on itself or a child");
  }
}

void LevelPageBase::applyButtons(LevelButtonRule rule) {
  const char* key = frontierKey(row_->mode);
  if (!*key) return;
  const int frontier = aero::Prefs::global().getInt(key);
  for (std::size_t i = 0; i < lvlss.size(); ++i) {
    // A frontier of 3 opens indexes 0 to 3, one button more than its value, so a frontier of 0
    // still opens the first. Without the sign test a negative frontier would turn into a huge
    // unsigned number and open the whole list.
    const bool open = frontier >= 0 && i <= static_cast<std::size_t>(frontier);
    // Open buttons come first in the list, so the first closed one ends this rule's pass and the
    // rest keep their state. WholeList carries on and locks them.
    if (!open && rule == LevelButtonRule::UpToFrontier) break;
    aero::Object* entry = need(lvlss, i, "lvlss");
    if (!entry) continue;
    auto* button = entry->getComponent<aero::Button>();
    if (!button) {
      aero::logErrorOnce(object()->path() + ": " + entryName("lvlss", i) + " has no Button");
      continue;
    }
    button->interactable = open;
  }
}

namespace {

// The casts turn pointers to the base's members into pointers to members of T, the class being
// registered, so one template serves all eight pages.
template <class T>
void pageFields(aero::ClassBuilder<T>& c) {
  using Objects = std::vector<aero::Ref<aero::Object>>;
  c.field("lvlss", static_cast<Objects T::*>(&LevelPageBase::lvlss));
  c.field("Rings", static_cast<Objects T::*>(&LevelPageBase::Rings));
}

}  // namespace

AERO_REGISTER(levelslect, Behaviour) { pageFields(c); }
AERO_REGISTER(levelslect_trainny, Behaviour) { pageFields(c); }
AERO_REGISTER(levelslect_Rescue, Behaviour) { pageFields(c); }
AERO_REGISTER(levelslect_Modern, Behaviour) { pageFields(c); }
AERO_REGISTER(levelslect_towChain, Behaviour) { pageFields(c); }
AERO_REGISTER(levelselect_towchain_light, Behaviour) { pageFields(c); }
AERO_REGISTER(levelslect_stunt, Behaviour) { pageFields(c); }
AERO_REGISTER(levelslect_AJ, Behaviour) { pageFields(c); }
