#pragma once
// The menu of the classic six-level game: the main panel, the aircraft store (Store_Manager),
// the level panel with two pages of three levels, settings, the quit dialog and the back key
// between them, each panel closed by its clip played backwards and switched a second later.
// Level k loads build index k + 1 through the loading overlay; the first play of a level needs a
// lives balance that covers its entry fee, which the level itself then charges.

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "state/classic_state.h"

// isPlay and is_videoForlevel come with state::Menu_Manager.
class Menu_Manager : public aero::Behaviour, public state::Menu_Manager {
 public:
  using ObjectRef = aero::Ref<aero::Object>;

  // The menu of the loaded scene, set before its first frame.
  static inline aero::Ref<Menu_Manager> instance;

  ObjectRef menu, store_obj, levelsDialogue;  // with "menu_anim", "store_anim", "levels_anim"
  ObjectRef settingDialogue, quitDialogue;
  ObjectRef video_panel;       // offered on the first locked level
  ObjectRef ad_life_dialogue;  // the store's lives dialog
  ObjectRef loading, temploading;
  ObjectRef container_Slider;
  ObjectRef static_plane;
  ObjectRef bg_Menu_Sprite, bg_Store_Sprite;
  ObjectRef soundOn, soundOff, musicOn, musicOff;
  std::vector<ObjectRef> levels_buttons, levels_disable_buttons;  // levels 1 to 6
  std::vector<ObjectRef> plane_images;                            // 3
  aero::Ref<aero::Text> missions_Text;      // the level's price
  aero::Ref<aero::Text> level_Number_Text;  // the chosen level
  // Scene data calls it "start"; the name is taken by the first-frame callback here.
  ObjectRef start_;
  ObjectRef start_disable;
  ObjectRef locked_levels, locked_levels_temp;
  std::vector<ObjectRef> locked_levels_other, locked_levels_other_temp;  // unset entries skipped
  std::vector<std::string> all_objective_text;                           // levels 1 to 6
  std::vector<aero::Ref<aero::Text>> mission;                            // levels 1 to 6
  float letterPause = 0.2f;  // seconds between letters of the objective
  bool deletePrefs = false;  // wipes the settings store every frame (a developer switch)
  bool unlock_All_levels = false;

  void awake() override;
  void start() override;
  void update() override;

  // ---- panel buttons ------------------------------------------------------------------------
  void play();
  void store_View();
  void select_level_dialogue();
  void setting();
  void backToMenu();
  void levelToMenu();
  void storeToMenu();
  void noButton();
  void yesButton();
  void startLevel();
  void sound();
  void music();
  void MenuSound_click(bool status);
  void MenuMusic_click(bool status);
  void load_level();
  void watch_video();
  void close_videoPanel();
  void more();
  void fbShare();
  void promo_link1();
  void promo_link2();
  void promo_link3();
  void promo_link4();
  void level_unlocked_refresh();

  // ---- level buttons (also pressed by the store by name) -----------------------------------
  void level1_Button();
  void level2_Button();
  void level3_Button();
  void level4_Button();
  void level5_Button();
  void level6_Button();

  // ---- scheduled by name ----------------------------------------------------------------------
  void level1();
  void level2();
  void level3();
  void level4();
  void level5();
  void level6();
  void anim_played_set();
  void play_click_anim_active();
  void quit_reverse_anim();
  void delay_play();
  void activate_container_Slider();
  void activate_temploading();
  void deactivate_temploading();
  void level_2_menu_activation();
  void store_2_menu();
  void back_2_menu_anim();

  // The typewriter of the chosen level's objective.
  aero::Routine print_text();

  int levelNumber() const { return level_number; }

 private:
  void levelButton(int k);
  void levelPageSelection();
  void loadLevel(int k);
  // Through the loading overlay on the scene object named "SliderMgr".
  void loadThroughOverlay(int buildIndex);
  void level_2_menu();
  void storeToMenu_anim_play();
  void disable_text(std::size_t except);
  void playReversed(const aero::Ref<aero::Animation>& anim, const char* clip);
  void resetClip(const aero::Ref<aero::Animation>& anim, const char* clip);
  void show(const ObjectRef& ref, const char* field, bool shown);
  bool showing(const ObjectRef& ref) const;
  void showEntry(const std::vector<ObjectRef>& list, std::size_t index, const char* field, bool shown);
  void switchIcons(int value, const ObjectRef& on, const char* onName, const ObjectRef& off,
                   const char* offName);
  void playClick();

  int level_number = 1;
  int level_unlocked = 1;
  int level_played = 0;
  bool isEscape = false;
  bool anim_played = true;
  bool isSound = true;
  bool isMusic = true;
  std::vector<std::string> obj_text;
  aero::Ref<aero::Animation> menuAnim, storeAnim, levelsAnim, quitAnim, settingAnim;
};
