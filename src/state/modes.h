#pragma once
// The game modes: the number stored under "ModeSelect" and, per mode, its current-level key,
// its frontier key and its level count. Every component that maps a mode to its keys uses
// this one table.

#include <array>

#include "state/keys.h"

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

struct ModeInfo {
  int number;
  const char* name;             // for messages
  const char* currentLevelKey;  // 1-based level loaded next; levelCount + 1 = mode finished
  const char* frontierKey;      // 0-based index of the furthest open level
  int levelCount;
};

inline constexpr std::array<ModeInfo, 8> kModes = {{
    {mode::Training, "Training", keys::T_NewLevels, keys::T_RedCircle, 10},
    {mode::Classic, "Classic", keys::NewLevels, keys::RedCircle, 15},
    {mode::Rescue, "Rescue", keys::R_NewLevels, keys::R_RedCircle, 10},
    {mode::TowChain, "Tow chain", keys::TC_NewLevels, keys::TC_RedCircle, 15},
    {mode::AirPlaneStunt, "Airplane stunt", keys::AS_NewLevels, keys::AS_RedCircle, 10},
    {mode::Modern, "Modern", keys::M_NewLevels, keys::M_RedCircle, 8},
    {mode::TowChainNight, "Tow chain at night", keys::TC_Light_NewLevels, keys::TC_Light_RedCircle, 15},
    {mode::AirPortJam, "Airport jam", keys::AJ_NewLevels, keys::AJ_RedCircle, 15},
}};

// The row of a mode number; nullptr for 0 (no mode chosen yet), 7 and anything else.
constexpr const ModeInfo* findMode(int number) {
  for (const ModeInfo& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

// The mode's current-level key; "" for a number that is not a mode.
constexpr const char* currentLevelKey(int number) {
  const ModeInfo* m = findMode(number);
  return m ? m->currentLevelKey : "";
}

// The mode's frontier key; "" for a number that is not a mode.
constexpr const char* frontierKey(int number) {
  const ModeInfo* m = findMode(number);
  return m ? m->frontierKey : "";
}

// The mode's number of levels; 0 for a number that is not a mode.
constexpr int levelCount(int number) {
  const ModeInfo* m = findMode(number);
  return m ? m->levelCount : 0;
}
