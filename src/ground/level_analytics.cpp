/*
 * Finds the stored level number for the current mode and turns on the matching entry of `lvls`.
 * onEnable() gets the key from the derived class and passes the number to activateLevel(), which
 * ignores values outside 1 to kLevels.
 */
#include "ground/level_analytics.h"

#include "platform/prefs/prefs.h"
#include "state/keys.h"
#include "state/modes.h"

namespace {

// The modes whose current-level key towChainAnalytics follows.
constexpr int kTowChainAnalyticsModes[] = {mode::TowChain, mode::TowChainNight, mode::AirPortJam};

}  // namespace

void LevelAnalyticsBase::onEnable() {
  if (const char* key = levelKey())
    ground::activateLevel(*this, lvls, aero::Prefs::global().getInt(key), kLevels, "lvls");
}

const char* towChainAnalytics::levelKey() const {
  const int m = aero::Prefs::global().getInt(keys::ModeSelect);
  for (int analysed : kTowChainAnalyticsModes)
    if (analysed == m) return currentLevelKey(m);
  return nullptr;
}

const char* StuntAnalytics::levelKey() const { return keys::AS_NewLevels; }

namespace {

template <class T>
void analyticsFields(aero::ClassBuilder<T>& c) {
  // The member pointer has the base class's type, so it is cast to one of T, the class being
  // registered.
  c.field("lvls", static_cast<ground::ObjectRefs T::*>(&LevelAnalyticsBase::lvls));
}

}  // namespace

AERO_REGISTER(towChainAnalytics, Behaviour) { analyticsFields(c); }
AERO_REGISTER(StuntAnalytics, Behaviour) { analyticsFields(c); }
