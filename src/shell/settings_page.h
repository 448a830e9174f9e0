#pragma once
// The player's settings rows on a settings panel (music and effects volume sliders, fullscreen
// and invert-pitch switches, the render scale's choice) and the controls page that lists the keyboard and gamepad bindings.
// The rows show the store every frame; the bound methods write it through player_settings.

#include "platform/core/object.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

class SettingsPage : public aero::Behaviour {
 public:
  aero::Ref<aero::Slider> musicSlider;
  aero::Ref<aero::Slider> effectsSlider;
  aero::Ref<aero::Object> fullscreenOn;   // lit while fullscreen is chosen
  aero::Ref<aero::Object> invertPitchOn;  // lit while pitch is inverted
  aero::Ref<aero::Text> renderScaleText;  // the render scale button's caption: the current choice
  aero::Ref<aero::Object> controlsPage;
  // The controls page's three columns, one line per binding under its section's title.
  aero::Ref<aero::Text> controlsActions;
  aero::Ref<aero::Text> controlsKeys;
  aero::Ref<aero::Text> controlsGamepad;

  void MusicVolume(float volume);
  void EffectsVolume(float volume);
  void ToggleFullscreen();
  void ToggleInvertPitch();
  void NextRenderScale();
  void ShowControls();
  void HideControls();

  void onEnable() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();
  void fillControls();
};
