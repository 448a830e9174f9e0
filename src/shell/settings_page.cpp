/*
 * Shows the stored player settings on a panel and writes each change straight to the store. The
 * bound methods only call player_settings; refresh() reads the store again on enable and on every
 * update, so a row follows a change whichever code made it. ShowControls and HideControls swap
 * this panel with the controls page, whose text is built afresh at each opening.
 */
#include "shell/settings_page.h"

#include <string>

#include "shell/control_bindings.h"
#include "shell/player_settings.h"

namespace ps = aero::player_settings;

void SettingsPage::MusicVolume(float volume) { ps::setMusicVolume(volume); }
void SettingsPage::EffectsVolume(float volume) { ps::setEffectsVolume(volume); }
// Toggles flip the stored value, not what the indicator object shows, so an unassigned indicator
// does not affect them.
void SettingsPage::ToggleFullscreen() { ps::setFullscreen(!ps::fullscreen()); }
void SettingsPage::ToggleInvertPitch() { ps::setInvertPitch(!ps::invertPitch()); }
void SettingsPage::NextRenderScale() { ps::nextRenderScale(); }

// The page takes the panel's place (and the panel's banner goes with the panel).
void SettingsPage::ShowControls() {
  fillControls();
  if (aero::Object* page = controlsPage.get()) page->setActive(true);
  object()->setActive(false);
}

void SettingsPage::HideControls() {
  if (aero::Object* page = controlsPage.get()) page->setActive(false);
  object()->setActive(true);
}

void SettingsPage::refresh() {
  // Without notifying: showing the stored value is no change of it.
  if (aero::Slider* s = musicSlider.get()) s->setValueWithoutNotify(ps::musicVolume());
  if (aero::Slider* s = effectsSlider.get()) s->setValueWithoutNotify(ps::effectsVolume());
  if (aero::Object* o = fullscreenOn.get()) o->setActive(ps::fullscreen());
  if (aero::Object* o = invertPitchOn.get()) o->setActive(ps::invertPitch());
  if (aero::Text* t = renderScaleText.get()) t->text = "RENDER SCALE: " + ps::renderScaleText();
}

// The three columns line up only because each gets the same number of line breaks at every step.
// One group with one binding gives actions a blank line, the title and the caption, while keys
// gets its heading, a blank line and the key text.
void SettingsPage::fillControls() {
  std::string actions = "\n", keys = "KEYBOARD\n", pad = "GAMEPAD\n";
  std::string group;
  for (const aero::ControlBinding& b : aero::controlBindings()) {
    // A title is written whenever the group differs from the previous binding's, so bindings of
    // one group must stand together or its title appears again.
    if (group != b.group) {
      group = b.group;
      actions += group + "\n";
      keys += "\n";
      pad += "\n";
    }
    actions += std::string(b.caption) + "\n";
    keys += aero::bindingKeysText(b) + "\n";
    pad += aero::bindingGamepadText(b) + "\n";
  }
  if (aero::Text* t = controlsActions.get()) t->text = actions;
  if (aero::Text* t = controlsKeys.get()) t->text = keys;
  if (aero::Text* t = controlsGamepad.get()) t->text = pad;
}

AERO_REGISTER(SettingsPage, Behaviour) {
  c.field("musicSlider", &SettingsPage::musicSlider);
  c.field("effectsSlider", &SettingsPage::effectsSlider);
  c.field("fullscreenOn", &SettingsPage::fullscreenOn);
  c.field("invertPitchOn", &SettingsPage::invertPitchOn);
  c.field("renderScaleText", &SettingsPage::renderScaleText);
  c.field("controlsPage", &SettingsPage::controlsPage);
  c.field("controlsActions", &SettingsPage::controlsActions);
  c.field("controlsKeys", &SettingsPage::controlsKeys);
  c.field("controlsGamepad", &SettingsPage::controlsGamepad);
  c.method("MusicVolume", &SettingsPage::MusicVolume);
  c.method("EffectsVolume", &SettingsPage::EffectsVolume);
  c.method("ToggleFullscreen", &SettingsPage::ToggleFullscreen);
  c.method("ToggleInvertPitch", &SettingsPage::ToggleInvertPitch);
  c.method("NextRenderScale", &SettingsPage::NextRenderScale);
  c.method("ShowControls", &SettingsPage::ShowControls);
  c.method("HideControls", &SettingsPage::HideControls);
}
