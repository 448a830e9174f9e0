#pragma once
// An arrow that slides along a line: 2.5 s after the start its second entry moves one unit
// per frame along its own x axis until it reaches the end point, then jumps back to the start.

#include <vector>

#include "platform/core/object.h"

class Arrowmovement : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Object>> Arrows;  // only the entry at index 1 moves
  aero::Ref<aero::Transform> trnsfrm;           // start point
  aero::Ref<aero::Transform> trnsfrmend;        // end point
  bool check = false;                           // the arrow moves while true

  void start() override;
  void update() override;

  // Scheduled by name: sets the arrow moving.
  void Arrowss();

 private:
  int a = 0;  // frames moved
};
