#pragma once
// The game modes: the numbers stored under "ModeSelect", and per mode (from the level manifest)
// its current-level key, its frontier key and its level count.

#include "state/manifest.h"

namespace mode {
inline constexpr int Training = 1;
inline constexpr int Classic = 2;
inline constexpr int Rescue = 3;
inline constexpr int TowChain = 4;
inline constexpr int AirPlaneStunt = 5;
inline constexpr int Modern = 6;
// 7 is never written.
inline constexpr int TowChainNight = 8;
inline constexpr int AirPortJam = 9;
}  // namespace mode

using ModeInfo = levels::Mode;

// The row of a mode number; nullptr for 0 (no mode chosen yet), 7 and anything else.
inline const ModeInfo* findMode(int number) { return levels::Manifest::get().mode(number); }

// The mode's current-level key; "" for a number that is not a mode.
inline const char* currentLevelKey(int number) {
  const ModeInfo* m = findMode(number);
  return m ? m->currentLevelKey.c_str() : "";
}

// The mode's frontier key; "" for a number that is not a mode.
inline const char* frontierKey(int number) {
  const ModeInfo* m = findMode(number);
  return m ? m->frontierKey.c_str() : "";
}

// The mode's number of levels; 0 for a number that is not a mode.
inline int levelCount(int number) {
  const ModeInfo* m = findMode(number);
  return m ? m->levelCount : 0;
}
