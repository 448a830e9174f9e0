/*
 * Opens the promo1 and promo2 links straight through the device layer, without the network test
 * MenuManager::openLink() makes first.
 */
#include "menus/loading_ads.h"

#include "platform/device/device.h"

void LoadingADs::crossPromo1_ads() { aero::device::openLink("promo1"); }
void LoadingADs::crossPromo2_ads() { aero::device::openLink("promo2"); }

AERO_REGISTER(LoadingADs, Behaviour) {
  c.method("crossPromo1_ads", &LoadingADs::crossPromo1_ads);
  c.method("crossPromo2_ads", &LoadingADs::crossPromo2_ads);
}
