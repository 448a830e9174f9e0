#pragma once
// The banner art object that lives for the whole run: the first one created survives scene
// loads, and any later one removes itself.

#include "platform/core/object.h"

class BannerPng : public aero::Behaviour {
 public:
  // The surviving one; reads null again if its object is ever destroyed.
  static aero::Ref<BannerPng> Instance;

  void start() override;
};
