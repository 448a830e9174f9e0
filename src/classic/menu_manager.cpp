/*
 * Switches the classic menu between its main, store, level, settings and quit panels, checks a
 * level's fee and hands the load to a sliderMgr. Several switches play a clip in reverse and
 * schedule the real change a second later by method name, so the strings given to invoke() must
 * match the registered methods. awake() settles the stored progress before start() picks the first
 * panel. isEscape remembers that the back key opened the quit dialog, and anim_played shuts that
 * key out while panels change. print_text() types the chosen level's objective letter by letter.
 */
#include "classic/menu_manager.h"

#include <array>

#include "classic/store_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "shell/my_audio_settings.h"
#include "shell/play_sound.h"
#include "shell/slider_mgr.h"
#include "state/game_manager_state.h"
#include "state/keys.h"

namespace {

using M = Menu_Manager;

constexpr int kLevels = 6;
constexpr int kPageSize = 3;      // levels 1 to 3 and 4 to 6
constexpr int kSecondPageAt = 4;  // "level_Unlocked" from which the second page is open
constexpr double kPanelSwitch = 1;        // a reversed clip ends, the panels switch
constexpr double kBackKeyRest = 2;        // back key ignored after a press
// Longer than kTempLoadingOff, so after play() the back key stays shut until the temploading panel
// has come and gone.
constexpr double kBackKeyRestAfterPlay = 4;
constexpr double kLoadDelay = 2;
// Just past one second; start() hides the slider container at once and this brings it back.
constexpr double kContainerAfterContinue = 1.01;
constexpr double kContainerAfterStore = 2.01;
constexpr double kTempLoadingOn = 1, kTempLoadingOff = 3;
constexpr int kMenuBuildIndex = 1;

constexpr const char* kMenuClip = "menu_anim";
constexpr const char* kStoreClip = "store_anim";
constexpr const char* kLevelsClip = "levels_anim";

// Level k: its entry fee in lives, the price text shown while that fee is unpaid, and the name
// of the scheduled call that loads it (build index k + 1).
struct ClassicLevel {
  int fee;
  const char* priceText;
  // Goes to invoke() as it stands, so it must be spelled like the registered method.
  const char* loadCall;
};
constexpr std::array<ClassicLevel, kLevels> kClassicLevels = {{
    {10000, "Level Price : 10000", "level1"},
    {10000, "Level Price : 10000", "level2"},
    {20000, "Level Price : 20000", "level3"},
    {30000, "Level Price : 30000", "level4"},
    {40000, "Level Price : 40000", "level5"},
    {50000, "Level Price : 50000", "level6"},
}};

// Levels count from 1 while the arrays count from 0, so code that indexes by level checks this
// first and then uses k - 1.
bool validLevel(int k) { return k >= 1 && k <= kLevels; }

// The byte length of the UTF-8 letter that starts with `lead`.
std::size_t letterLength(unsigned char lead) {
  // The largest bound is tested first, since a lead of 0xF0 would pass the lower tests too. 0xE2
  // gives 3 and 0xC3 gives 2; a stray continuation byte counts as 1, so broken text still moves
  // on.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

aero::Prefs& prefs() { return aero::Prefs::global(); }

// Callers must take null for an answer: without a store they skip its part, and the panel change
// goes ahead.
Store_Manager* store(const aero::Object* owner) {
  if (Store_Manager* s = Store_Manager::instance.get()) return s;
  aero::logErrorOnce(owner->path() + ": Menu_Manager needs a Store_Manager in its scene");
  return nullptr;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void Menu_Manager::awake() {
  // The defaults are written before anything is read, so level_unlocked_refresh() below finds the
  // key even on a first run.
  if (!prefs().hasKey(keys::level_Unlocked)) prefs().setInt(keys::level_Unlocked, 1);
  // Overwrites the stored progress, so the levels stay unlocked after the switch is turned off
  // again.
  if (unlock_All_levels) prefs().setInt(keys::level_Unlocked, kLevels);
  // On a first run the component's own starting value is stored, then read back like any other.
  if (!prefs().hasKey(keys::level_played)) prefs().setInt(keys::level_played, level_played);
  level_played = prefs().getInt(keys::level_played);
  level_unlocked_refresh();
  // Pairs each animation reference with the panel that carries it. A missing panel leaves its
  // reference null, which playReversed() reports when the clip is wanted.
  for (auto [anim, panel] : {std::pair{&storeAnim, &store_obj}, std::pair{&quitAnim, &quitDialogue},
                             std::pair{&levelsAnim, &levelsDialogue},
                             std::pair{&settingAnim, &settingDialogue}, std::pair{&menuAnim, &menu}})
    if (aero::Object* o = panel->get()) *anim = o->getComponent<aero::Animation>();
  obj_text = all_objective_text;
}

// Copies the stored unlock level into the component and opens the second level page once it
// reaches 4. Below that the covers stay as the scene has them; nothing here closes the page again.
void Menu_Manager::level_unlocked_refresh() {
  if (!prefs().hasKey(keys::level_Unlocked)) return;
  level_unlocked = prefs().getInt(keys::level_Unlocked);
  if (aero::Text* t = need(level_Number_Text, "level_Number_Text")) t->text = "1";
  if (level_unlocked < kSecondPageAt) return;
  show(locked_levels, "locked_levels", false);
  show(locked_levels_temp, "locked_levels_temp", true);
  for (const ObjectRef& cover : locked_levels_other)
    if (aero::Object* o = cover.get()) o->setActive(false);
  for (const ObjectRef& open : locked_levels_other_temp)
    if (aero::Object* o = open.get()) o->setActive(true);
}

void Menu_Manager::start() {
  // 1.
  instance = this;
  // A level may have been left with another time scale, and the scheduled panel switches should
  // start from normal time.
  aero::Time::setTimeScale(1);
  isEscape = false;
  level_number = 1;
  // Static like is_videoForlevel, so it would otherwise carry its value over from an earlier visit
  // to the menu.
  isPlay = false;
  is_videoForlevel = false;
  // 2. the switch icons
  switchIcons(MyAudioSettings::background, musicOn, "musicOn", musicOff, "musicOff");
  switchIcons(MyAudioSettings::soundEffects, soundOn, "soundOn", soundOff, "soundOff");
  // 3. back from a level with the continue button: straight into the store
  if (state::Game_Manager::isLevel_Continue) {
    show(menu, "menu", false);
    show(store_obj, "store_obj", true);
    isPlay = true;
    show(static_plane, "static_plane", false);
    if (Store_Manager* s = store(object())) s->plane_price_refresh();
    // Scheduled here, while step 4 below hides the container straight away; the call runs later
    // and wins.
    invoke("activate_container_Slider", kContainerAfterContinue);
  } else {
    // level_number was set to 1 above, so this marks the first level on the first page.
    levelPageSelection();
  }
  // 4.
  show(container_Slider, "container_Slider", false);
  aero::device::setSleepTimeout(aero::device::kNeverSleep);
}

void Menu_Manager::switchIcons(int value, const ObjectRef& on, const char* onName, const ObjectRef& off,
                               const char* offName) {
  // Any other value leaves both icons as they are.
  if (value != 0 && value != 1) return;
  show(on, onName, value == 1);
  show(off, offName, value == 0);
}

// Handles one back key press at a time. It flips isEscape up front, and each branch that does not
// open the quit dialog flips it back, so the flag is left set only when the dialog is on its way.
void Menu_Manager::update() {
  // Repeats in each update while the switch is on, so nothing stored in the meantime survives.
  if (deletePrefs) prefs().deleteAll();
  if (!aero::Input::get().backKeyDown() || !anim_played) return;

  const bool wasEscape = isEscape;
  anim_played = false;
  isEscape = !isEscape;
  // The quit dialog is open or about to open: this press closes it and brings the main menu back.
  if (wasEscape) {
    invoke("quit_reverse_anim", kPanelSwitch);
  } else {
    // An open life dialog or temploading panel lies over the page and takes the press instead of
    // it.
    const bool free = !showing(ad_life_dialogue) && !showing(temploading);
    if (showing(menu) && free) {
      show(ad_life_dialogue, "ad_life_dialogue", false);
      playReversed(menuAnim, kMenuClip);
      invoke("play_click_anim_active", kPanelSwitch);
      // isEscape stays set: the next press closes the quit dialog.
    } else if (showing(levelsDialogue) && free) {
      isEscape = !isEscape;
      // The video panel lies over the levels, so the first press closes only that and a second one
      // leaves the page.
      if (showing(video_panel)) {
        close_videoPanel();
      } else {
        level_2_menu();
        show(ad_life_dialogue, "ad_life_dialogue", false);
      }
    } else if (showing(store_obj) && free) {
      isEscape = !isEscape;
      storeToMenu_anim_play();
      show(ad_life_dialogue, "ad_life_dialogue", false);
    } else if (showing(settingDialogue)) {
      isEscape = !isEscape;
      invoke("back_2_menu_anim", kPanelSwitch);
    } else if (showing(temploading)) {
      isEscape = !isEscape;
      show(temploading, "temploading", false);
    } else if (!showing(ad_life_dialogue)) {
      // None of this menu's panels is up (the controls page is, and its back button takes the
      // key): the press changes nothing here, or the next one would close a quit dialog.
      isEscape = wasEscape;
    }
    if (showing(ad_life_dialogue)) {
      // With the life dialog over the level panel, free is false and no branch above acts; the
      // press only closes the dialog, and isEscape returns to false here.
      isEscape = !isEscape;
      show(ad_life_dialogue, "ad_life_dialogue", false);
    }
  }
  // Runs for each accepted press, whatever branch was taken; without it the back key would stay
  // dead.
  invoke("anim_played_set", kBackKeyRest);
}

// ---- panel navigation ---------------------------------------------------------------------------

void Menu_Manager::play() {
  playClick();
  // Schedules a whole sequence: after 1 second the store replaces the menu and temploading
  // appears, at 2.01 the slider container shows, at 3 temploading goes, and at 4 the back key
  // works again.
  isPlay = true;
  anim_played = false;
  invoke("anim_played_set", kBackKeyRestAfterPlay);
  show(static_plane, "static_plane", false);
  if (Store_Manager* s = store(object())) s->plane_price_refresh();
  playReversed(menuAnim, kMenuClip);
  invoke("delay_play", kPanelSwitch);
  invoke("activate_container_Slider", kContainerAfterStore);
  invoke("activate_temploading", kTempLoadingOn);
  invoke("deactivate_temploading", kTempLoadingOff);
}

// Like play(), but it swaps the background sprites, leaves static_plane alone, shows no
// temploading panel and gives the back key back after 2 seconds.
void Menu_Manager::store_View() {
  playClick();
  isPlay = true;
  anim_played = false;
  invoke("anim_played_set", kBackKeyRest);
  playReversed(menuAnim, kMenuClip);
  // The menu has to stay active for this second, or its reversed clip would not be seen.
  invoke("delay_play", kPanelSwitch);
  show(bg_Store_Sprite, "bg_Store_Sprite", true);
  show(bg_Menu_Sprite, "bg_Menu_Sprite", false);
  if (Store_Manager* s = store(object())) s->plane_price_refresh();
  invoke("activate_container_Slider", kContainerAfterStore);
}

void Menu_Manager::storeToMenu() {
  playClick();
  storeToMenu_anim_play();
}

// Split from storeToMenu() so that the back key can take the same way without the click sound.
void Menu_Manager::storeToMenu_anim_play() {
  invoke("store_2_menu", kPanelSwitch);
  playReversed(storeAnim, kStoreClip);
  show(bg_Store_Sprite, "bg_Store_Sprite", false);
  show(bg_Menu_Sprite, "bg_Menu_Sprite", true);
  show(static_plane, "static_plane", true);
  if (Store_Manager* s = store(object())) s->enable_plane_OnBack();
  isPlay = false;
}

// Switches at once, with no clip to wait for, unlike the ways back out of the level panel.
void Menu_Manager::select_level_dialogue() {
  playClick();
  show(store_obj, "store_obj", false);
  show(levelsDialogue, "levelsDialogue", true);
  if (Store_Manager* s = store(object())) s->active_plane_acessaries();
}

void Menu_Manager::levelToMenu() {
  playClick();
  // The page is left by a button, so a set flag would make the next back key press close a quit
  // dialog that is not there.
  isEscape = false;
  level_2_menu();
}

// Shared by the level page's button and the back key. The clip plays first, and
// level_2_menu_activation() changes the panels when it is due.
void Menu_Manager::level_2_menu() {
  playReversed(levelsAnim, kLevelsClip);
  invoke("level_2_menu_activation", kPanelSwitch);
  show(static_plane, "static_plane", true);
  isPlay = false;
}

void Menu_Manager::backToMenu() {
  playClick();
  isEscape = false;
  // No clip is reversed here; the panels simply change after the same second as elsewhere.
  invoke("back_2_menu_anim", kPanelSwitch);
  show(static_plane, "static_plane", true);
  isPlay = false;
}

void Menu_Manager::setting() {
  playClick();
  show(menu, "menu", false);
  show(settingDialogue, "settingDialogue", true);
}

void Menu_Manager::noButton() {
  playClick();
  // Without this the next back key press would count as closing the dialog again instead of
  // opening it.
  isEscape = false;
  invoke("quit_reverse_anim", kPanelSwitch);
}

void Menu_Manager::yesButton() {
  playClick();
  aero::device::quit();
}

// Takes no notice of level_number and skips the delay of load_level(): it loads build index 1.
void Menu_Manager::startLevel() { loadThroughOverlay(kMenuBuildIndex); }

void Menu_Manager::more() {
  playClick();
  aero::device::openLink("moreGames");
}
void Menu_Manager::promo_link1() { aero::device::openLink("promo1"); }
void Menu_Manager::promo_link2() { aero::device::openLink("promo2"); }
void Menu_Manager::promo_link3() {
  playClick();
  aero::device::openLink("promo3");
}
void Menu_Manager::promo_link4() {
  playClick();
  aero::device::openLink("promo4");
}
void Menu_Manager::fbShare() { playClick(); }
// Only raises the shared flag; the panel stays up until close_videoPanel() lowers the flag and
// hides it.
void Menu_Manager::watch_video() { is_videoForlevel = true; }
void Menu_Manager::close_videoPanel() {
  is_videoForlevel = false;
  show(video_panel, "video_panel", false);
}

// ---- scheduled panel switches -------------------------------------------------------------------

void Menu_Manager::anim_played_set() { anim_played = true; }

void Menu_Manager::play_click_anim_active() {
  show(quitDialogue, "quitDialogue", true);
  show(menu, "menu", false);
  // playReversed() left the clip at speed -1. Setting it back to 1 once the menu is hidden lets
  // the next plain play run forwards.
  resetClip(menuAnim, kMenuClip);
}

void Menu_Manager::quit_reverse_anim() {
  show(quitDialogue, "quitDialogue", false);
  show(menu, "menu", true);
}

// The second half of both play() and store_View(), so a change here affects both ways into the
// store.
void Menu_Manager::delay_play() {
  show(menu, "menu", false);
  show(store_obj, "store_obj", true);
  resetClip(menuAnim, kMenuClip);
}

void Menu_Manager::activate_container_Slider() { show(container_Slider, "container_Slider", true); }
void Menu_Manager::activate_temploading() { show(temploading, "temploading", true); }
void Menu_Manager::deactivate_temploading() { show(temploading, "temploading", false); }

// The way back from the levels leads one step, to the store panel, not to the main menu.
void Menu_Manager::level_2_menu_activation() {
  show(levelsDialogue, "levelsDialogue", false);
  show(store_obj, "store_obj", true);
  resetClip(levelsAnim, kLevelsClip);
}

void Menu_Manager::store_2_menu() {
  show(store_obj, "store_obj", false);
  show(menu, "menu", true);
  resetClip(storeAnim, kStoreClip);
}

// Hides the level and settings panels alike, so the caller need not know which of the two was
// open.
void Menu_Manager::back_2_menu_anim() {
  show(menu, "menu", true);
  show(levelsDialogue, "levelsDialogue", false);
  show(settingDialogue, "settingDialogue", false);
}

// ---- levels -------------------------------------------------------------------------------------

void Menu_Manager::level1_Button() { levelButton(1); }
void Menu_Manager::level2_Button() { levelButton(2); }
void Menu_Manager::level3_Button() { levelButton(3); }
void Menu_Manager::level4_Button() { levelButton(4); }
void Menu_Manager::level5_Button() { levelButton(5); }
void Menu_Manager::level6_Button() { levelButton(6); }

// Selecting a level only changes what is shown and remembered in level_number; load_level() reads
// that number later when the level is to be started.
void Menu_Manager::levelButton(int k) {
  // 1.
  level_number = k;
  if (aero::Text* t = need(level_Number_Text, "level_Number_Text")) t->text = std::to_string(k);
  levelPageSelection();
  obj_text = all_objective_text;
  // A print_text() still typing must stop first, or two routines would add letters at the same
  // time.
  stopAllRoutines();
  startRoutine(print_text(), "print_text");
  // 2, 3. the start button of a level not open yet is the disabled one
  const bool open = level_unlocked >= k;
  // Fails only for level 1 while it is locked; the start buttons then keep their state.
  if (k >= 2 || open) {
    show(start_, "start", open);
    show(start_disable, "start_disable", !open);
    // Offered for the very next level only: with level_unlocked at 3, button 4 shows the panel and
    // button 5 just the disabled start.
    if (!open && level_unlocked == k - 1) show(video_panel, "video_panel", true);
    if (open && k == 3) show(locked_levels, "locked_levels", false);
  }
  // 4.
  playClick();
}

// Refreshes the three entries of the page that holds the chosen level and leaves the other page
// alone. For level 5 these are levels 4 to 6, at indexes 3 to 5, with index 4 marked as chosen.
void Menu_Manager::levelPageSelection() {
  const int k = level_number;
  if (!validLevel(k)) return;
  const int first = k <= kPageSize ? 1 : kPageSize + 1;
  for (int n = first; n < first + kPageSize; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    showEntry(levels_buttons, i, "levels_buttons", n == k);
    showEntry(levels_disable_buttons, i, "levels_disable_buttons", n != k);
  }
  if (k == 1)
    for (std::size_t i = 0; i < 3; ++i) showEntry(plane_images, i, "plane_images", i == 0);
  // The price shows only for the level right after the last one played: with level_played at 2,
  // level 3 shows 20000, and other levels clear the text.
  if (aero::Text* t = need(missions_Text, "missions_Text"))
    t->text = level_played == k - 1 ? kClassicLevels[k - 1].priceText : "";
}

// With level_played at 2 and level 3 chosen, a balance of 15000 opens the life dialog, while
// exactly 20000 is enough to load. For levels other than the next one the balance is not looked
// at. Nothing is deducted here.
void Menu_Manager::load_level() {
  const int k = level_number;
  if (validLevel(k)) {
    const ClassicLevel& row = kClassicLevels[k - 1];
    // Only the next unpaid level needs the balance; the level itself charges the fee.
    if (level_played == k - 1 && prefs().getInt(keys::health_Index) < row.fee) {
      show(ad_life_dialogue, "ad_life_dialogue", true);
    } else {
      show(loading, "loading", true);
      // The delay leaves the loading panel on screen for 2 seconds before the named call starts
      // the load.
      invoke(row.loadCall, kLoadDelay);
    }
  }
  playClick();
}

void Menu_Manager::level1() { loadLevel(1); }
void Menu_Manager::level2() { loadLevel(2); }
void Menu_Manager::level3() { loadLevel(3); }
void Menu_Manager::level4() { loadLevel(4); }
void Menu_Manager::level5() { loadLevel(5); }
void Menu_Manager::level6() { loadLevel(6); }

// Build index 1 is the menu, so level 1 loads index 2 and level 6 loads index 7.
void Menu_Manager::loadLevel(int k) { loadThroughOverlay(k + 1); }

void Menu_Manager::loadThroughOverlay(int buildIndex) {
  // Looked up by name at each load, so no reference has to be set in the scene. A missing object
  // and a missing component end in the same message, and nothing is loaded.
  aero::Object* holder = aero::engine().find("SliderMgr");
  if (sliderMgr* mgr = holder ? holder->getComponent<sliderMgr>() : nullptr)
    mgr->enableSlider(buildIndex);
  else
    aero::logErrorOnce(object()->path() + ": Menu_Manager: no sliderMgr on an object named \"SliderMgr\"");
}

aero::Routine Menu_Manager::print_text() {
  // 1.
  for (std::size_t i = 0; i < mission.size(); ++i)
    if (aero::Text* label = need(mission, i, "mission")) label->text.clear();
  // 2.
  const int k = level_number;
  if (!validLevel(k)) co_return;
  const auto i = static_cast<std::size_t>(k - 1);
  aero::Text* label = need(mission, i, "mission");
  if (!label) co_return;
  // The objective list comes from the scene and may be shorter than six entries, so it is checked
  // before it is indexed.
  if (i >= obj_text.size()) {
    aero::logErrorOnce(object()->path() + ": Menu_Manager: all_objective_text has no entry " +
                       std::to_string(i));
    co_return;
  }
  // Both the object and the text component are switched on, because disable_text() in an earlier
  // run may have turned this label off.
  label->object()->setActive(true);
  label->setEnabled(true);
  disable_text(i);
  // A copy, since levelButton() assigns obj_text again and a reference held across the waits could
  // then dangle.
  const std::string text = obj_text[i];
  // 3. a letter due while the level panel is hidden is dropped
  for (std::size_t at = 0; at < text.size();) {
    // Adding whole letters keeps the label valid UTF-8 at each step. A letter cut short at the end
    // of the text does no harm: substr() stops at the end and the loop then finishes.
    const std::size_t n = letterLength(static_cast<unsigned char>(text[at]));
    // Panel and label are fetched again for each letter, as either may be gone after a wait.
    if (aero::Object* panel = levelsDialogue.get(); panel && panel->activeInHierarchy())
      if (aero::Text* l = mission[i].get()) l->text += text.substr(at, n);
    at += n;
    // The frame wait comes on top of the pause, so letters stay at least a frame apart even with
    // letterPause at 0.
    co_await aero::waitFrame();
    co_await aero::waitSeconds(letterPause);
  }
}

// Works on the text components only; the label objects stay active. Empty entries are passed over
// without a report.
void Menu_Manager::disable_text(std::size_t except) {
  for (std::size_t i = 0; i < mission.size(); ++i)
    if (i != except)
      if (aero::Text* label = mission[i].get()) label->setEnabled(false);
}

// ---- switches -----------------------------------------------------------------------------------

void Menu_Manager::sound() {
  // Flips the component's own flag and the icons; MyAudioSettings is not touched here but in
  // MenuSound_click().
  isSound = !isSound;
  show(soundOn, "soundOn", isSound);
  show(soundOff, "soundOff", !isSound);
}

void Menu_Manager::music() {
  isMusic = !isMusic;
  show(musicOn, "musicOn", isMusic);
  show(musicOff, "musicOff", !isMusic);
}

void Menu_Manager::MenuSound_click(bool status) {
  show(status ? soundOn : soundOff, status ? "soundOn" : "soundOff", true);
  // The toggle flips the stored switch: start from the opposite to end at `status`.
  MyAudioSettings::soundEffects = status ? 0 : 1;
  MyAudioSettings::soundEffects = MyAudioSettings::ToggleSaveSoundEffectsSettings();
  // The sound checks come after the switch has its final value, so they see the new state.
  if (PlaySound* s = PlaySound::instance.get()) {
    s->PlaneSoundCheck();
    s->flySoundCheck();
  }
}

void Menu_Manager::MenuMusic_click(bool status) {
  show(status ? musicOn : musicOff, status ? "musicOn" : "musicOff", true);
  // The same step as for the sound: status true stores 0 first, so that the toggle ends at 1.
  MyAudioSettings::background = status ? 0 : 1;
  MyAudioSettings::background = MyAudioSettings::ToggleSaveBackgroundSoundSettings();
  if (PlaySound* s = PlaySound::instance.get()) s->BgMusicCheck();
}

// ---- helpers ------------------------------------------------------------------------------------

void Menu_Manager::playReversed(const aero::Ref<aero::Animation>& anim, const char* clip) {
  aero::Animation* a = anim.get();
  if (!a) {
    aero::logErrorOnce(object()->path() + ": Menu_Manager: no animation holding \"" + clip + "\"");
    return;
  }
  aero::AnimationState s = a->state(clip);
  s.setSpeed(-1);
  // A reversed clip has to begin at its end; at time 0 it would be over at once.
  s.setTime(s.length());
  a->play(clip);
}

// Stays silent without an animation, since playReversed() has already reported it, and touches
// only the speed, not the time.
void Menu_Manager::resetClip(const aero::Ref<aero::Animation>& anim, const char* clip) {
  if (aero::Animation* a = anim.get()) a->state(clip).setSpeed(1);
}

// The field name is passed along so that a missing reference can be reported under the name used
// in the scene.
void Menu_Manager::show(const ObjectRef& ref, const char* field, bool shown) {
  if (aero::Object* o = need(ref, field)) o->setActive(shown);
}

// A missing panel counts as hidden and is not reported. The whole hierarchy counts, so a panel
// under an inactive parent is hidden too.
bool Menu_Manager::showing(const ObjectRef& ref) const {
  const aero::Object* o = ref.get();
  return o && o->activeInHierarchy();
}

void Menu_Manager::showEntry(const std::vector<ObjectRef>& list, std::size_t index, const char* field,
                             bool shown) {
  if (aero::Object* o = need(list, index, field)) o->setActive(shown);
}

// Without a PlaySound the buttons still work, only without a click.
void Menu_Manager::playClick() {
  if (PlaySound* s = PlaySound::instance.get()) s->PlayButtonSound();
}

AERO_REGISTER(Menu_Manager, Behaviour) {
  // The field called start maps to start_, because start is already the lifecycle method.
  c.field("menu", &M::menu)
      .field("store_obj", &M::store_obj)
      .field("levelsDialogue", &M::levelsDialogue)
      .field("settingDialogue", &M::settingDialogue)
      .field("quitDialogue", &M::quitDialogue)
      .field("video_panel", &M::video_panel)
      .field("ad_life_dialogue", &M::ad_life_dialogue)
      .field("loading", &M::loading)
      .field("temploading", &M::temploading)
      .field("container_Slider", &M::container_Slider)
      .field("static_plane", &M::static_plane)
      .field("bg_Menu_Sprite", &M::bg_Menu_Sprite)
      .field("bg_Store_Sprite", &M::bg_Store_Sprite)
      .field("soundOn", &M::soundOn)
      .field("soundOff", &M::soundOff)
      .field("musicOn", &M::musicOn)
      .field("musicOff", &M::musicOff)
      .field("levels_buttons", &M::levels_buttons)
      .field("levels_disable_buttons", &M::levels_disable_buttons)
      .field("plane_images", &M::plane_images)
      .field("missions_Text", &M::missions_Text)
      .field("level_Number_Text", &M::level_Number_Text)
      .field("start", &M::start_)
      .field("start_disable", &M::start_disable)
      .field("locked_levels", &M::locked_levels)
      .field("locked_levels_temp", &M::locked_levels_temp)
      .field("locked_levels_other", &M::locked_levels_other)
      .field("locked_levels_other_temp", &M::locked_levels_other_temp)
      .field("all_objective_text", &M::all_objective_text)
      .field("mission", &M::mission)
      .field("letterPause", &M::letterPause)
      .field("deletePrefs", &M::deletePrefs)
      .field("unlock_All_levels", &M::unlock_All_levels);
  // Includes the methods reached only through invoke(), such as delay_play and level1 to level6;
  // dropping or renaming one here breaks the scheduled call that uses its name.
  c.method("play", &M::play)
      .method("store_View", &M::store_View)
      .method("select_level_dialogue", &M::select_level_dialogue)
      .method("setting", &M::setting)
      .method("backToMenu", &M::backToMenu)
      .method("levelToMenu", &M::levelToMenu)
      .method("storeToMenu", &M::storeToMenu)
      .method("noButton", &M::noButton)
      .method("yesButton", &M::yesButton)
      .method("startLevel", &M::startLevel)
      .method("sound", &M::sound)
      .method("music", &M::music)
      .method("MenuSound_click", &M::MenuSound_click)
      .method("MenuMusic_click", &M::MenuMusic_click)
      .method("level1_Button", &M::level1_Button)
      .method("level2_Button", &M::level2_Button)
      .method("level3_Button", &M::level3_Button)
      .method("level4_Button", &M::level4_Button)
      .method("level5_Button", &M::level5_Button)
      .method("level6_Button", &M::level6_Button)
      .method("load_level", &M::load_level)
      .method("watch_video", &M::watch_video)
      .method("close_videoPanel", &M::close_videoPanel)
      .method("more", &M::more)
      .method("fbShare", &M::fbShare)
      .method("promo_link1", &M::promo_link1)
      .method("promo_link2", &M::promo_link2)
      .method("promo_link3", &M::promo_link3)
      .method("promo_link4", &M::promo_link4)
      .method("level_unlocked_refresh", &M::level_unlocked_refresh)
      .method("level1", &M::level1)
      .method("level2", &M::level2)
      .method("level3", &M::level3)
      .method("level4", &M::level4)
      .method("level5", &M::level5)
      .method("level6", &M::level6)
      .method("anim_played_set", &M::anim_played_set)
      .method("play_click_anim_active", &M::play_click_anim_active)
      .method("quit_reverse_anim", &M::quit_reverse_anim)
      .method("delay_play", &M::delay_play)
      .method("activate_container_Slider", &M::activate_container_Slider)
      .method("activate_temploading", &M::activate_temploading)
      .method("deactivate_temploading", &M::deactivate_temploading)
      .method("level_2_menu_activation", &M::level_2_menu_activation)
      .method("store_2_menu", &M::store_2_menu)
      .method("back_2_menu_anim", &M::back_2_menu_anim)
      .routine("print_text", &M::print_text);
  c.statik("instance", &M::instance)
      .statik("isPlay", &M::isPlay)
      .statik("is_videoForlevel", &M::is_videoForlevel);
}
