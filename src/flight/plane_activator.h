#pragma once
// The flight scene's aircraft set-up and mission clock: on creation only the chosen aircraft
// stays active and the level's environment comes on; in timed missions the HUD counts the
// time down and the level fails when it is up. It also relays the gear and camera controls
// to the chosen aircraft and holds the hold button's state (the aircraft's brake).

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class plane_activator : public aero::Behaviour {
 public:
  // The scene's activator, set on creation.
  static aero::Ref<plane_activator> instance;
  // The mission time ran out in this level; cleared on creation.
  static bool is_missionTimeOver;

  bool isTime_Based = false;
  std::vector<aero::Ref<aero::Object>> players;  // by aircraft number 0..5
  aero::Ref<aero::Object> conves;                // the flight HUD canvas
  aero::Ref<aero::Object> Score;                 // carries the timer's text label
  float missionTime = 60;                        // seconds left (game time)
  aero::Ref<aero::Object> environment_Enable;
  aero::Ref<aero::Object> environment_Enable2;  // may be empty
  bool buttonHold = false;                      // the hold button is down
  aero::Ref<aero::Object> time_end_text;        // the time-over reason, shown on failure

  void awake() override;
  void update() override;

  // The hold button's pointer down and up.
  void pressed();
  void notpressed();
  // Named messages to the chosen aircraft and its children; no receiver required.
  void landing_DownGear();
  void switch_camera();

 private:
  aero::Object* chosenAircraft() const;

  int score_Index = 0;
  aero::Ref<aero::Text> score_Text;
};
