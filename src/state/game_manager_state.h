#pragma once
// The flight referee's shared flags, one set for the run. Game_Manager inherits them, so flight
// code and the registry still say Game_Manager::isFailed; the shell, the cameras and the mission
// components say state::Game_Manager::isFailed without seeing the referee itself.

namespace state {

// Reset (but IsHelipnl and isLevel_Continue) by each level's start.
struct Game_Manager {
  static inline bool isPause = false;
  static inline bool isComplete = false;  // raised by the aircraft controller
  static inline bool isFailed = false;    // raised by the triggers, the boundary and the mission clock
  static inline bool end_fuel_once = false;  // the fuel alert is up: the aircraft and the clock freeze
  static inline int score = 0;               // the cash balance, "p_Cash" at level start
  static inline int index = 100000;          // the lives balance, "health_Index" at level start
  static inline int sprite_obj_count = 0;        // collectibles taken in this level
  static inline int current_Level_unlocked = 1;  // current_Level once the level is completed
  // Set when the player leaves a level with the continue button; the menu side clears it.
  static inline bool isLevel_Continue = false;
  // Set when a completed level returns to the menu; the menu opens the mode's level page and
  // clears it.
  static inline bool IsHelipnl = false;
};

}  // namespace state
