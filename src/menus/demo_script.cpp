/*
 * Forwards argument-free methods, registered by name, to the ads service. The interstitial and
 * banner-showing methods go through onlineService, which combines the service and network checks,
 * while the hiding methods ask for the service directly. The class keeps no state: each call looks
 * the service up afresh, so a service or connection that appears later is picked up by the next
 * call.
 */
#include "menus/demo_script.h"

#include "platform/device/device.h"

using aero::AdsService;
using aero::BannerPosition;

namespace {

// The service, when there is one and the network can reach it.
AdsService* onlineService() {
  // Null stands for both "no service" and "no network", so callers need a single test. The service
  // is checked first; without one the network is not queried.
  AdsService* ads = AdsService::instance();
  return ads && aero::device::networkReachable() ? ads : nullptr;
}

}  // namespace

// A request made offline is dropped: nothing here remembers it or repeats it when the network
// returns.
void DemoScript::ShowInterstitial() {
  if (AdsService* ads = onlineService()) ads->showInterstitial();
}

// Differs from ShowInterstitial only in the service call it ends in; the same online check
// applies.
void DemoScript::ShowInterstitialFirst() {
  if (AdsService* ads = onlineService()) ads->showInterstitialFirst();
}

// All eleven show wrappers end here, so a condition on showing banners needs adding only once.
void DemoScript::showBanner(BannerPosition position) {
  if (AdsService* ads = onlineService()) ads->showBanner(position);
}

// Leaves out the network check on purpose: a banner shown while online must still come down after
// the connection drops.
void DemoScript::hideBanner(BannerPosition position) {
  if (AdsService* ads = AdsService::instance()) ads->hideBanner(position);
}

// Each wrapper fixes one position, which lets the registered method take no argument.
void DemoScript::ShowBannerTop() { showBanner(BannerPosition::Top); }
void DemoScript::ShowBannerBottom() { showBanner(BannerPosition::Bottom); }
void DemoScript::ShowBannerSmart() { showBanner(BannerPosition::Smart); }
void DemoScript::ShowBannerTopLeft() { showBanner(BannerPosition::TopLeft); }
void DemoScript::ShowBannerTopRight() { showBanner(BannerPosition::TopRight); }
void DemoScript::ShowBannerBottomLeft() { showBanner(BannerPosition::BottomLeft); }
void DemoScript::ShowBannerBottomRight() { showBanner(BannerPosition::BottomRight); }
void DemoScript::ShowBannerTopLeftLarge() { showBanner(BannerPosition::TopLeftLarge); }
void DemoScript::ShowBannerTopRightLarge() { showBanner(BannerPosition::TopRightLarge); }
void DemoScript::ShowBannerBottomLeftLarge() { showBanner(BannerPosition::BottomLeftLarge); }
void DemoScript::ShowBannerBottomRightLarge() { showBanner(BannerPosition::BottomRightLarge); }

// The show wrappers hide nothing themselves, so a caller moving a banner from one position to
// another makes both calls.
void DemoScript::HideBannerTop() { hideBanner(BannerPosition::Top); }
void DemoScript::HideBannerBottom() { hideBanner(BannerPosition::Bottom); }
void DemoScript::HideBannerSmart() { hideBanner(BannerPosition::Smart); }
void DemoScript::HideBannerTopLeft() { hideBanner(BannerPosition::TopLeft); }
void DemoScript::HideBannerTopRight() { hideBanner(BannerPosition::TopRight); }
void DemoScript::HideBannerBottomLeft() { hideBanner(BannerPosition::BottomLeft); }
void DemoScript::HideBannerBottomRight() { hideBanner(BannerPosition::BottomRight); }
void DemoScript::HideBannerTopLeftLarge() { hideBanner(BannerPosition::TopLeftLarge); }
void DemoScript::HideBannerTopRightLarge() { hideBanner(BannerPosition::TopRightLarge); }
void DemoScript::HideBannerBottomLeftLarge() { hideBanner(BannerPosition::BottomLeftLarge); }
void DemoScript::HideBannerBottomRightLarge() { hideBanner(BannerPosition::BottomRightLarge); }

// The strings are the names the methods are registered under; after renaming a C++ method, keep
// its string or the scene wiring must change too.
AERO_REGISTER(DemoScript, Behaviour) {
  c.method("ShowInterstitial", &DemoScript::ShowInterstitial);
  c.method("ShowInterstitialFirst", &DemoScript::ShowInterstitialFirst);
  c.method("ShowBannerTop", &DemoScript::ShowBannerTop);
  c.method("ShowBannerBottom", &DemoScript::ShowBannerBottom);
  c.method("ShowBannerSmart", &DemoScript::ShowBannerSmart);
  c.method("ShowBannerTopLeft", &DemoScript::ShowBannerTopLeft);
  c.method("ShowBannerTopRight", &DemoScript::ShowBannerTopRight);
  c.method("ShowBannerBottomLeft", &DemoScript::ShowBannerBottomLeft);
  c.method("ShowBannerBottomRight", &DemoScript::ShowBannerBottomRight);
  c.method("ShowBannerTopLeftLarge", &DemoScript::ShowBannerTopLeftLarge);
  c.method("ShowBannerTopRightLarge", &DemoScript::ShowBannerTopRightLarge);
  c.method("ShowBannerBottomLeftLarge", &DemoScript::ShowBannerBottomLeftLarge);
  c.method("ShowBannerBottomRightLarge", &DemoScript::ShowBannerBottomRightLarge);
  c.method("HideBannerTop", &DemoScript::HideBannerTop);
  c.method("HideBannerBottom", &DemoScript::HideBannerBottom);
  c.method("HideBannerSmart", &DemoScript::HideBannerSmart);
  c.method("HideBannerTopLeft", &DemoScript::HideBannerTopLeft);
  c.method("HideBannerTopRight", &DemoScript::HideBannerTopRight);
  c.method("HideBannerBottomLeft", &DemoScript::HideBannerBottomLeft);
  c.method("HideBannerBottomRight", &DemoScript::HideBannerBottomRight);
  c.method("HideBannerTopLeftLarge", &DemoScript::HideBannerTopLeftLarge);
  c.method("HideBannerTopRightLarge", &DemoScript::HideBannerTopRightLarge);
  c.method("HideBannerBottomLeftLarge", &DemoScript::HideBannerBottomLeftLarge);
  c.method("HideBannerBottomRightLarge", &DemoScript::HideBannerBottomRightLarge);
  // Registered although its body is empty, so wiring that names it still finds a method.
  c.method("ShowRewarded", &DemoScript::ShowRewarded);
}
