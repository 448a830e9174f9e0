/*
 * Shows the large bottom-right banner on enable and hides it on disable; with no ads service, both
 * do nothing.
 */
#include "menus/medium_banner.h"

#include "platform/ads/ads.h"

using aero::AdsService;
using aero::BannerPosition;

void MediumBanner::onEnable() {
  if (AdsService* ads = AdsService::instance()) ads->showBanner(BannerPosition::BottomRightLarge);
}

void MediumBanner::onDisable() {
  if (AdsService* ads = AdsService::instance()) ads->hideBanner(BannerPosition::BottomRightLarge);
}

AERO_REGISTER(MediumBanner, Behaviour) {}
