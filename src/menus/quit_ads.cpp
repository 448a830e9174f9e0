/*
 * Skips the interstitial when the ads service has no instance.
 */
#include "menus/quit_ads.h"

#include "platform/ads/ads.h"

void QuitAds::onEnable() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showInterstitial();
}

AERO_REGISTER(QuitAds, Behaviour) {}
