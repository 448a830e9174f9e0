#pragma once
// Scene-wired wrappers around the ads service. Without a service every call does nothing;
// without a network the interstitial and show calls do nothing, while hiding always goes
// through.

#include "platform/ads/ads.h"
#include "platform/core/object.h"

class DemoScript : public aero::Behaviour {
 public:
  void ShowInterstitial();
  void ShowInterstitialFirst();

  void ShowBannerTop();
  void ShowBannerBottom();
  void ShowBannerSmart();
  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowBannerBottomLeft();
  void ShowBannerBottomRight();
  void ShowBannerTopLeftLarge();
  void ShowBannerTopRightLarge();
  void ShowBannerBottomLeftLarge();
  void ShowBannerBottomRightLarge();

  void HideBannerTop();
  void HideBannerBottom();
  void HideBannerSmart();
  void HideBannerTopLeft();
  void HideBannerTopRight();
  void HideBannerBottomLeft();
  void HideBannerBottomRight();
  void HideBannerTopLeftLarge();
  void HideBannerTopRightLarge();
  void HideBannerBottomLeftLarge();
  void HideBannerBottomRightLarge();

  // Rewarded ads are not part of the game.
  void ShowRewarded() {}

 private:
  static void showBanner(aero::BannerPosition position);
  static void hideBanner(aero::BannerPosition position);
};
