#pragma once
// A gameplay panel's ads: on showing, the small banners give way to an interstitial and the
// large bottom-left banner; on hiding, that banner goes too.

#include "platform/core/object.h"

class GamePlayAds : public aero::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};
