#pragma once
// Promotion buttons of the loading screen; they open their link whatever the network says.

#include "platform/core/object.h"

class LoadingADs : public aero::Behaviour {
 public:
  void crossPromo1_ads();
  void crossPromo2_ads();
};
