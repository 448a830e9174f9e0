#pragma once
// The referee and HUD owner of a flight level, one per flight scene: it switches on the chosen
// aircraft's controller, holds the level behind its objective panel, charges the classic fee,
// runs the intro, the fuel gauge with its alert, pause and resume, judges completion and
// failure once per frame (completion first) with their rewards and dialogs, and leaves the
// level through the loading overlay. Its statics are the flags every other flight component
// reads and raises.

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "state/game_manager_state.h"

class HeliController;
class PlaySound;

class Game_Manager : public aero::Behaviour, public state::Game_Manager {
 public:
  using ObjectRef = aero::Ref<aero::Object>;
  using TextRef = aero::Ref<aero::Text>;

  // ---- shared flags: state::Game_Manager's, one set for the run -------------------------------
  static aero::Ref<Game_Manager> instance;  // set on creation

  // ---- scene data --------------------------------------------------------------------------
  ObjectRef Env;  // activated when enabled
  TextRef WalletCoins, TotalCoins;  // both show "p_Cash"
  ObjectRef D_License;      // award panel of the classic mode
  ObjectRef Objective_pnl;  // holds the level frozen until obj_okbtn
  bool isDemo_level = false;        // shows the throttle hint
  bool isEmergencylanding = false;  // a 12 s intro instead of 0.5 s
  int menuLevelNumber = 1;          // build index of next, menu and continue
  int current_Level = 1;            // HUD number, classic fee row, unlock value
  TextRef current_level_text;
  std::vector<ObjectRef> Player_Collection;  // the aircraft, by aircraft number 0..5
  ObjectRef player;                          // the chosen aircraft (set at start)
  ObjectRef gamePlay;  // the HUD; its Animation holds "game_play" and "throttle_slide"
  ObjectRef pauseDialogue, completeDialogue, failedDialogue, Alert;  // Alert: the cash alert
  ObjectRef joyStick;
  ObjectRef Camera_Start_anim;
  aero::Ref<aero::Camera> main_Camera;  // off during the emergency-landing intro
  ObjectRef loading;                    // shown before a scene change
  TextRef life_Health;                  // "CASH: " and the lives balance
  std::vector<ObjectRef> stars_on_Complete;  // at least 3
  TextRef cashEarned, lifeCash;
  ObjectRef Wrong_Landing;  // may be empty
  ObjectRef fuel_end_text;
  ObjectRef throtle_Slider;  // carries the throttle slider
  ObjectRef handle_anim, hand;
  ObjectRef squareCheckPoint;  // may be empty
  aero::Ref<HeliController> hel;   // the chosen aircraft's controller (set at start)
  std::vector<ObjectRef> fuel;     // gauge images, emptiest first, at least 12
  ObjectRef alert_fuel;            // low-fuel alert with the bonus-fuel offer
  ObjectRef fuel_Counter_bg;       // the 3-2-1 countdown shown after the alert
  float fuel_decrease_rate = 5;    // seconds between fuel steps
  bool isPlaying = false;          // the flight may run
  aero::Ref<aero::AudioSource> fuel_audio;  // low-fuel warning

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;

  // ---- controls ------------------------------------------------------------------------------
  void obj_okbtn();
  void onPauseClick();
  void onResumeClick();
  void Continue();
  void onMenuClick();
  void onNextClick();
  void onRestartClick();
  void Bonus_health();
  void Bonus_fuel();
  void bonus_health_granted();
  void bonus_fuel_granted(int fuel_val);
  void close_fuel_bonus();
  void D_lic_Okbtn();
  void promo_link1();
  void promo_link2();
  // Scene events.
  void segull_camera();
  void came_on();
  void time_scale_down();

  // ---- scheduled by name -----------------------------------------------------------------------
  void countScore();
  void changeFuelImage();
  void play_throtle_animation();
  void mianCam();
  void game_Play_active();
  void game_Play_Sound();
  void time_scale();
  void time_scale1();
  void active_gameplay();
  void mission_complete_Reward();
  void mission_complete_Welldone();

  // For tests and diagnostics: the gauge position (below 0: out of fuel) and the earnings.
  int fuelIndex() const { return fuel_index; }
  int currentScore() const { return current_score; }
  bool awardShown() const { return Checker; }

 private:
  enum class Outcome { Open, Completed, Failed };

  void show_health();
  void alert_dialogue();
  void level_type();
  void pauseGame();
  void resumeFromBackKey();
  void leaveFuelAlert();
  void judge();
  void completeLevel();
  void openCompleteDialogue();
  void failLevel();
  void leaveTo(int buildIndex);
  void runAtFullSpeed();
  void showGamePlay();
  void showBottomBanner();
  void hideBottomBanner();
  void sound(void (PlaySound::*call)());
  void show(const ObjectRef& target, bool active, const char* field);
  bool isShown(const ObjectRef& target) const;
  void setText(const TextRef& label, const std::string& text, const char* field);
  float throttle() const;

  bool isCompleteOnce = true;
  bool isFailedOnce = true;
  bool Checker = false;  // the award panel was shown in this scene
  int awardLevel = 0;    // "NewLevels" when the award panel was shown
  Outcome outcome = Outcome::Open;
  int currentLevelNumber = 0;
  int current_score = 0;
  int add_health_val = 0;
  int player_number = 0;
  aero::Ref<aero::Slider> th_Slider;
  aero::Ref<aero::Animation> play_anim;
  bool isSquare_Sound = true;
  bool alert_fuel_once = true;
  bool heldByObjective = false;  // the level waits at time scale 0 until the objective's OK
  int fuel_index = 11;
  bool isConsumeFuel = false;
  int level_played = 0;
};
