#pragma once
// What a flight level pays and charges, as data: the completion reward by collectibles taken,
// the entry fees of the six-level classic game, and the order in which a failed level picks the
// reason it shows. Game_Manager applies them.

#include <span>

struct RewardRow {
  int collected;  // collectibles taken (the last row also pays for any number above it)
  int cash;       // added to the level's earnings, and so to "p_Cash"
  int stars;      // stars 0 .. stars - 1 of the completion dialog light up
  std::span<const float> starSounds;  // delays (s) of the "mission_complete_Reward" calls
  const char* lifeText;               // what the lives bonus label shows
  int health;                         // added to "health_Index"
};

struct FeeRow {
  int level;         // current_Level of the paid level
  int playedBefore;  // the fee is due when "level_played" holds exactly this
  int fee;           // taken from the lives balance
};

enum class FailureReason { None, WrongLanding, FuelEnd };

// What the failure dialog knows about the failure.
struct FailureFacts {
  bool waterCrash;        // the last crash was into water
  bool environmentCrash;  // the aircraft hit the environment in this level
  bool fuelLeft;          // the fuel gauge has not run out
  bool missionTimeOver;   // the mission clock ran out (it shows its own text)
};

class FlightResults {
 public:
  // The reward of a completed level; fewer than 0 collectibles pays as 0.
  static const RewardRow& reward(int collected);
  static std::span<const RewardRow> rewardTable();
  // The fee row of a paid classic level, or nullptr for a free one.
  static const FeeRow* fee(int currentLevel);
  static std::span<const FeeRow> feeTable();
  // Water first (while fuel is left), then an empty tank, then a crash into the environment.
  static FailureReason failureReason(const FailureFacts& facts);
};
