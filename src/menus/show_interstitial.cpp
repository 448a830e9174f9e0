/*
 * Registers the component with an empty body, exposing no members.
 */
#include "menus/show_interstitial.h"

AERO_REGISTER(ShowInterstitial, Behaviour) {}
