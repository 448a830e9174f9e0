#pragma once
// The ground levels' coin counter: shows the "Dollars" the levels have paid, re-read every
// frame like the other cash texts.

#include "platform/core/object.h"

class DollarsText : public aero::Behaviour {
 public:
  void update() override;
};
