#pragma once
// A marker component some scenes carry; it has no fields and does nothing.

#include "platform/core/object.h"

class ShowInterstitial : public aero::Behaviour {};
