#pragma once
// The completion zones of the flight levels. The player's aircraft flies in, a goal camera
// takes over, the aircraft gives way to what the goal shows (its display model, or a
// parachute), and the level completes after the zone's own short wait. Lvl5Scripts completes
// at once. No zone guards a second entry: the aircraft is hidden on the first.

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "state/chosen_aircraft.h"

struct CompletionZoneRow {
  const char* className;
  double wait;  // seconds of game time from the entry to the completion
};

class CompletionZone : public aero::Behaviour {
 public:
  aero::Ref<aero::Camera> Ena_Cam;

  void onTriggerEnter(aero::Collider& other) override;
  // Waits the zone's time, then completes the level.
  aero::Routine Completed();

  const CompletionZoneRow& row() const { return *row_; }

 protected:
  explicit CompletionZone(const char* className);
  // What the goal shows in place of the aircraft.
  virtual void showGoal() = 0;

 private:
  const CompletionZoneRow* row_;
};

// Shows the display model of the aircraft the player flies.
class AircraftDisplayZone : public CompletionZone, public state::ChosenAircraft {
 protected:
  using CompletionZone::CompletionZone;
  void showGoal() override;
};

class ModernLvl_Comp : public AircraftDisplayZone {
 public:
  ModernLvl_Comp() : AircraftDisplayZone("ModernLvl_Comp") {}
};
class RescueLvl_Comp : public AircraftDisplayZone {
 public:
  RescueLvl_Comp() : AircraftDisplayZone("RescueLvl_Comp") {}
};

// Drops the parachute.
class RescueLvl3_Comp : public CompletionZone {
 public:
  aero::Ref<aero::Object> parachute;

  RescueLvl3_Comp() : CompletionZone("RescueLvl3_Comp") {}

 protected:
  void showGoal() override;
};

class Lvl5Scripts : public aero::Behaviour {
 public:
  void onTriggerEnter(aero::Collider& other) override;
};
