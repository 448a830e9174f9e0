#pragma once
// The tow-chain level manager, by day and by night: enables the level the mode's level key
// names, sets up the driving controls, turns the finish and fail flags into the complete and
// fail panels, pays the reward and serves the panel and control-style buttons. Every third
// completion shows a pop-up first, whose close button calls Offpopup.

#include "ground/parking_level.h"

class TowChainParking : public ground::ParkingLevel {
 public:
  TowChainParking() : ParkingLevel(/*pausesListener=*/true) {}

  ground::ObjectRef Env;    // the level environment, shown when the manager is enabled
  ground::ObjectRef popup;  // shown in place of the completion on every third one

  // Set by Parking_TowChain at the finish; cleared before the first frame and by Completed.
  static bool dropBool;
  // Set by Parking_TowChain when the hits are used up; cleared before the first frame and when
  // the fail panel shows.
  static bool isFailed;
  // Set by the level's next button when the mode has a further level; the main menu opens
  // the mode's level page (day or night) and clears it.
  static bool IsHelipnl;
  // Set by the next button after the last level; the main menu opens the mode selection and
  // clears it.
  static bool nextt;

  static constexpr int kLevels = 15;

  void onEnable() override;
  void start() override;
  void update() override;

  void Offpopup();
  void Next();
  // Started by name: the reward, then the complete panel 1.5 s later.
  aero::Routine Completed();

 private:
  ground::Outcome outcome() const { return {dropBool, isFailed}; }
  void startCompleted();
};
