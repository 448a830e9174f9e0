#pragma once
// The loading overlay's switch, on the scene object named "SliderMgr": callers hand it a build
// index and it raises the overlay (a SplashManager) that loads it.

#include "platform/core/object.h"

class sliderMgr : public aero::Behaviour {
 public:
  // The build index the next SplashManager loads; shared by every scene of the run.
  static int levelIndex;
  aero::Ref<aero::Object> loadingSlider;  // carries the SplashManager; inactive until needed
  int img_number = 0;                     // carries no behaviour

  // Stores `index` in levelIndex, activates loadingSlider and enables its SplashManager.
  void enableSlider(int index);
};
