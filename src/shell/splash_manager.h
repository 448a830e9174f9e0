#pragma once
// A slider bar that loads build index sliderMgr::levelIndex in the background. With
// splash_scene set it is a splash bar that fills itself first; without it, the loading overlay
// that sliderMgr::enableSlider raises, which loads at once behind a fixed slider. Either way
// the object survives the load it starts and is destroyed once that load has finished.

#include <memory>

#include "platform/core/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/controls.h"

class SplashManager : public aero::Behaviour {
 public:
  bool splash_scene = false;  // true: fill the slider before loading
  int delay_time = 1;         // seconds before a splash bar starts to fill

  void start() override;
  void update() override;

  // Scheduled by name.
  void loading_delay();  // starts loading_slider
  void set_false();      // clears Game_Manager::isLevel_Continue

  // Timed routines.
  aero::Routine loading_slider();
  aero::Routine LoadNextLevel();

 private:
  aero::Ref<aero::Slider> loadingSlider;
  std::shared_ptr<aero::AsyncLoad> loading;
  // What the load carries across: our own object, or the root it hangs under.
  aero::Ref<aero::Object> carried_;
  void finish();
  void giveUp();       // when its scene cannot load
  void showFailure();  // a message over the overlay
  float failedFor_ = -1;  // real seconds since the load failed; -1 while it has not
};
