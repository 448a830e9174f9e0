#pragma once
// Every key of the settings store, spelled once. The identifier is the key text itself, so a
// search for a key finds its uses; keys that differ only in case or one letter ("Sound" and
// "Sounds", "Plan1", "plane_1" and "plane1_Alert") are different keys.
//
// Reads go through Prefs::getInt / getString with the store's own absent value (0 or "").

#include <array>

namespace keys {

// The mode the player chose last (see state/modes.h for the numbers).
inline constexpr const char* ModeSelect = "ModeSelect";

// Current-level keys: the 1-based level the router loads next, one per mode.
inline constexpr const char* T_NewLevels = "T_NewLevels";
inline constexpr const char* NewLevels = "NewLevels";
inline constexpr const char* R_NewLevels = "R_NewLevels";
inline constexpr const char* TC_NewLevels = "TC_NewLevels";
inline constexpr const char* AS_NewLevels = "AS_NewLevels";
inline constexpr const char* M_NewLevels = "M_NewLevels";
inline constexpr const char* TC_Light_NewLevels = "TC_Light_NewLevels";
inline constexpr const char* AJ_NewLevels = "AJ_NewLevels";

// Frontier keys: the 0-based index of the furthest open level, one per mode.
inline constexpr const char* T_RedCircle = "T_RedCircle";
inline constexpr const char* RedCircle = "RedCircle";
inline constexpr const char* R_RedCircle = "R_RedCircle";
inline constexpr const char* TC_RedCircle = "TC_RedCircle";
inline constexpr const char* AS_RedCircle = "AS_RedCircle";
inline constexpr const char* M_RedCircle = "M_RedCircle";
inline constexpr const char* TC_Light_RedCircle = "TC_Light_RedCircle";
inline constexpr const char* AJ_RedCircle = "AJ_RedCircle";

// Economy.
inline constexpr const char* p_Cash = "p_Cash";
inline constexpr const char* health_Index = "health_Index";
inline constexpr const char* lastTime = "lastTime";  // text
inline constexpr const char* Dollars = "Dollars";  // ground-mode earnings: 500 per completed level
inline constexpr const char* Coins = "Coins";

// Hangar ownership: 1 = owned. "Plan1" is never written.
inline constexpr const char* Plan1 = "Plan1";
inline constexpr const char* Plan2 = "Plan2";
inline constexpr const char* Plan3 = "Plan3";
inline constexpr const char* Plan4 = "Plan4";
inline constexpr const char* Plan5 = "Plan5";
inline constexpr const char* Plan6 = "Plan6";
// Index 0 is aircraft 1 (MenuManager.plane_number 0).
inline constexpr std::array<const char*, 6> Plan = {Plan1, Plan2, Plan3, Plan4, Plan5, Plan6};

// Required-aircraft markers of a refused classic level: only the value exactly 1 means anything.
inline constexpr const char* plane1_Alert = "plane1_Alert";
inline constexpr const char* plane2_Alert = "plane2_Alert";
inline constexpr const char* plane3_Alert = "plane3_Alert";
inline constexpr const char* plane4_Alert = "plane4_Alert";
inline constexpr const char* plane5_Alert = "plane5_Alert";
inline constexpr const char* plane6_Alert = "plane6_Alert";
inline constexpr std::array<const char*, 6> planeAlert = {plane1_Alert, plane2_Alert, plane3_Alert,
                                                          plane4_Alert, plane5_Alert, plane6_Alert};

// Ownership in the classic store, a list of its own.
inline constexpr const char* plane_1 = "plane_1";
inline constexpr const char* plane_2 = "plane_2";
inline constexpr const char* plane_3 = "plane_3";
inline constexpr const char* plane_4 = "plane_4";
inline constexpr const char* plane_5 = "plane_5";
inline constexpr const char* plane_6 = "plane_6";
inline constexpr std::array<const char*, 6> plane_ = {plane_1, plane_2, plane_3, plane_4, plane_5, plane_6};

// Audio. "Sounds": 1 on, 2 off (0 reads as on). "SFX", "BackgroundSound", "Sound": 1 on, 0 off.
inline constexpr const char* Sounds = "Sounds";
inline constexpr const char* SFX = "SFX";
inline constexpr const char* BackgroundSound = "BackgroundSound";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Musics = "Musics";

// The puzzle mode's own selection.
inline constexpr const char* BLevelUnlock = "BLevelUnlock";
inline constexpr const char* Begineer = "Begineer";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* OpenLevelPanel = "OpenLevelPanel";
inline constexpr const char* ScreenOrientation = "ScreenOrientation";

// The classic six-level menu.
inline constexpr const char* level_Unlocked = "level_Unlocked";
inline constexpr const char* level_played = "level_played";

// Other flags.
inline constexpr const char* Level = "Level";
inline constexpr const char* Demo = "Demo";
inline constexpr const char* Failed = "Failed";
inline constexpr const char* CutScene = "CutScene";
inline constexpr const char* control = "control";    // ground-mode driving: 0 touch buttons, 1 steering wheel
inline constexpr const char* adscount = "adscount";  // tow-chain completions since the last pop-up
inline constexpr const char* RateUs = "RateUs";

}  // namespace keys
