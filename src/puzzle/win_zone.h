#pragma once
// The win trigger of a level: hides the win panel at start and shows it when any 2D collider
// enters the area (no tag test: a vehicle pushed in wins as well as the player's).

#include "platform/core/object.h"
#include "platform/physics2d/physics2d.h"

class WinZone : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> WinPanel;  // next, replay and home, and the completion bookkeeping
  bool IsWin = false;                // the zone has been entered

  void start() override;
  void onTriggerEnter2D(aero::Collider2D& other) override;
};
