#pragma once
// A short-lived object: removed 6 s of game time after its first frame.

#include "platform/core/object.h"

class destroyThis : public aero::Behaviour {
 public:
  void start() override;

  // Scheduled by name.
  void destroyMe();
};
