#pragma once
// The airplane stunt level manager: enables the level "AS_NewLevels" names, sets the
// driving-control style, turns the finish and fail flags into the complete and fail panels,
// pays the reward, turns the sky and serves the panel and control-style buttons. Unlike the
// tow chain it has no pop-up, shows the complete panel 6.5 s after the finish and keeps the
// sound playing while paused.

#include "ground/parking_level.h"

class StuntParking : public ground::ParkingLevel {
 public:
  StuntParking() : ParkingLevel(/*pausesListener=*/false) {}

  // Added to the sky material's "_Rotation" per second of game time.
  float skySpeed = 0;

  // Set by Parking_StuntMode on "Complete" (1.2 s later) and on "Finish"; cleared before the
  // first frame and by Completed.
  static bool dropBool;
  // Set by Parking_StuntMode on an obstacle contact; cleared before the first frame and when
  // the fail panel shows.
  static bool isFailed;
  // Set by the level's next button when the mode has a further level; the main menu opens
  // the stunt level page and clears it.
  static bool IsHelipnl;
  // Set by the next button after the last level; the main menu opens the mode selection and
  // clears it.
  static bool nextt;

  static constexpr int kLevels = 10;

  void onEnable() override;
  void start() override;
  void update() override;

  void Next();
  // Started by name: the reward, then the complete panel 6.5 s later.
  aero::Routine Completed();

 private:
  ground::Outcome outcome() const { return {dropBool, isFailed}; }
  void turnSky();
};
