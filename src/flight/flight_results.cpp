/*
 * Answers Game_Manager's questions about rewards, entry fees and failure reasons from constant
 * tables and plain rules. It keeps no changing state, so an answer depends on the argument alone.
 */
#include "flight/flight_results.h"

#include <algorithm>

namespace {

// The reward rows hold spans over these arrays, and each array is as long as its row's star count.
constexpr float kOneStar[] = {0.1f};
constexpr float kTwoStars[] = {0.1f, 0.4f};
constexpr float kThreeStars[] = {0.1f, 0.5f, 0.7f};

const RewardRow kRewards[] = {
    {0, 1000, 1, kOneStar, "0", 0},
    {1, 1200, 1, kOneStar, "0", 0},
    {2, 1800, 2, kTwoStars, "0", 0},
    {3, 3000, 2, kTwoStars, "10000", 10000},
    {4, 3000, 3, kThreeStars, "20000", 20000},
    {5, 3300, 3, kThreeStars, "20000", 20000},  // 5 or more
};

const FeeRow kFees[] = {
    {2, 0, 10000}, {3, 1, 10000}, {4, 2, 20000}, {5, 3, 30000}, {6, 4, 40000}, {7, 5, 50000},
};

}  // namespace

const RewardRow& FlightResults::reward(int collected) {
  const auto& rows = kRewards;
  for (const RewardRow& r : rows)
    if (r.collected == collected) return r;
  // Without an exact match, -1 gets the first row and 9 the last, so the rows must stay sorted.
  return collected < rows[0].collected ? rows[0] : std::end(rows)[-1];
}

std::span<const RewardRow> FlightResults::rewardTable() { return kRewards; }

const FeeRow* FlightResults::fee(int currentLevel) {
  auto it = std::find_if(std::begin(kFees), std::end(kFees),
                         [&](const FeeRow& r) { return r.level == currentLevel; });
  return it == std::end(kFees) ? nullptr : &*it;
}

std::span<const FeeRow> FlightResults::feeTable() { return kFees; }

FailureReason FlightResults::failureReason(const FailureFacts& f) {
  if (f.waterCrash && f.fuelLeft) return FailureReason::WrongLanding;
  // An empty tank outranks a crash.
  if (!f.fuelLeft) return f.missionTimeOver ? FailureReason::None : FailureReason::FuelEnd;
  if (f.environmentCrash) return FailureReason::WrongLanding;
  return FailureReason::None;
}
