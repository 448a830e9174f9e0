#pragma once
// Per-level object switches: when enabled, each activates the level-analytics object of the
// level being played, entry n - 1 of `lvls` for level n (1 to 15). They differ only in the
// level key they read.

#include "ground/parking_level.h"

class LevelAnalyticsBase : public aero::Behaviour {
 public:
  ground::ObjectRefs lvls;  // the level-analytics objects

  static constexpr int kLevels = 15;

  void onEnable() override;

 protected:
  LevelAnalyticsBase() = default;
  // The key of the level being played; nullptr when this switch has none for the mode.
  virtual const char* levelKey() const = 0;
};

// The two tow-chain modes and the airport-jam puzzle, by "ModeSelect".
class towChainAnalytics : public LevelAnalyticsBase {
 protected:
  const char* levelKey() const override;
};

// The stunt mode: "AS_NewLevels", whatever the mode number.
class StuntAnalytics : public LevelAnalyticsBase {
 protected:
  const char* levelKey() const override;
};
