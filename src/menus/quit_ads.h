#pragma once
// On the quit panel: an interstitial each time the panel shows.

#include "platform/core/object.h"

class QuitAds : public aero::Behaviour {
 public:
  void onEnable() override;
};
