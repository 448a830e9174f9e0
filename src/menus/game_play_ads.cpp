/*
 * Swaps banners through the ads service as the panel is enabled and disabled; without a service
 * neither step does anything.
 */
#include "menus/game_play_ads.h"

#include "platform/ads/ads.h"

using aero::AdsService;
using aero::BannerPosition;

void GamePlayAds::onEnable() {
  AdsService* ads = AdsService::instance();
  if (!ads) return;
  ads->hideBanner(BannerPosition::TopLeft);
  ads->showInterstitialFirst();
  ads->showBanner(BannerPosition::BottomLeftLarge);
  ads->hideBanner(BannerPosition::Bottom);
}

void GamePlayAds::onDisable() {
  // The small banners that onEnable hid are not brought back here.
  if (AdsService* ads = AdsService::instance()) ads->hideBanner(BannerPosition::BottomLeftLarge);
}

AERO_REGISTER(GamePlayAds, Behaviour) {}
