#pragma once
// A panel that carries the large bottom-right banner while it is shown.

#include "platform/core/object.h"

class MediumBanner : public aero::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};
