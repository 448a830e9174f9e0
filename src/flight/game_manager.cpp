/*
 * Runs one flight level. awake and start load the stored balances, pick the aircraft, clear the
 * last level's flags and schedule the repeating calls for fuel, gate sound and throttle hint;
 * update then handles the back key and judges the result. Other objects end a level by raising the
 * static isComplete or isFailed, and judge turns that into a completion or failure dialog. Cash,
 * lives balance and progress are kept in Prefs, with working copies in members. Delayed steps are
 * invoked by name, so each one has to be registered at the bottom.
 */
#include "flight/game_manager.h"

#include <algorithm>
#include <cstddef>

#include "flight/collision_detect.h"
#include "flight/flight_results.h"
#include "flight/heli_controller.h"
#include "flight/plane_activator.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "shell/play_sound.h"
#include "shell/slider_mgr.h"
#include "state/camera_switch.h"
#include "state/checkpoint_state.h"
#include "state/keys.h"
#include "state/menu_manager_state.h"
#include "state/modes.h"

aero::Ref<Game_Manager> Game_Manager::instance;

namespace {

aero::Prefs& prefs() { return aero::Prefs::global(); }

constexpr const char* kGamePlayClip = "game_play";
constexpr const char* kThrottleClip = "throttle_slide";
constexpr const char* kCashPrefix = "CASH: ";
constexpr float kGateSoundDistance = 70;

}  // namespace

// ---- helpers ------------------------------------------------------------------------------------

void Game_Manager::show(const ObjectRef& target, bool active, const char* field) {
  if (aero::Object* o = need(target, field)) o->setActive(active);
}

// An empty reference counts as hidden, so a scene without a given panel is not blocked by the
// checks that use this.
bool Game_Manager::isShown(const ObjectRef& target) const { return target && target->activeSelf(); }

void Game_Manager::setText(const TextRef& label, const std::string& text, const char* field) {
  if (aero::Text* t = need(label, field)) t->text = text;
}

// Takes a pointer to a PlaySound method so that the null check sits in one place; a scene without
// a PlaySound logs once and plays on in silence.
void Game_Manager::sound(void (PlaySound::*call)()) {
  if (PlaySound* s = PlaySound::instance.get())
    (s->*call)();
  else
    aero::logErrorOnce(object()->path() + ": Game_Manager: the scene has no PlaySound");
}

// Without a slider the throttle reads 0, and then changeFuelImage does not begin to use fuel.
float Game_Manager::throttle() const {
  const aero::Slider* s = th_Slider.get();
  return s ? s->value() : 0;
}

// The HUD comes back with its "game_play" clip, stopping the others. A clip cannot play on a
// hidden object, so the HUD is shown first.
void Game_Manager::showGamePlay() {
  show(gamePlay, true, "gamePlay");
  if (aero::Animation* a = play_anim.get())
    a->play(kGamePlayClip);
  else
    aero::logErrorOnce(object()->path() + ": Game_Manager: gamePlay has no Animation");
}

void Game_Manager::showBottomBanner() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showBanner(aero::BannerPosition::Bottom);
}

void Game_Manager::hideBottomBanner() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->hideBanner(aero::BannerPosition::Bottom);
}

// A pause asked for less than 0.2 s ago must not freeze the game once it has been resumed or
// left, so every return to full speed drops the pending "time_scale".
void Game_Manager::runAtFullSpeed() {
  aero::Time::setTimeScale(1);
  cancelInvoke("time_scale");
}

// Through the loading overlay on the object named "SliderMgr"; a scene without one still leaves.
void Game_Manager::leaveTo(int buildIndex) {
  aero::Object* holder = aero::engine().find("SliderMgr");
  if (sliderMgr* mgr = holder ? holder->getComponent<sliderMgr>() : nullptr) {
    mgr->enableSlider(buildIndex);
    return;
  }
  aero::logErrorOnce(object()->path() + ": Game_Manager: no sliderMgr on an object named \"SliderMgr\"");
  aero::scenes().loadScene(buildIndex);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void Game_Manager::awake() {
  // The last instance to wake takes this place. The values loaded below have to be ready before
  // start, which uses player_number and, through show_health, level_played.
  instance = this;
  player_number = state::MenuManager::plane_number;
  aero::device::setSleepTimeout(aero::device::kNeverSleep);
  // On a first run the member's initial value is stored, so the read that follows finds a key.
  if (!prefs().hasKey(keys::level_played)) prefs().setInt(keys::level_played, level_played);
  level_played = prefs().getInt(keys::level_played);
  // Only the stored value 2 pauses the audio; an absent key reads 0 and leaves it on.
  aero::AudioListener::setPause(prefs().getInt(keys::Sounds) == 2);
  setText(WalletCoins, std::to_string(prefs().getInt(keys::p_Cash)), "WalletCoins");
}

void Game_Manager::onEnable() { show(Env, true, "Env"); }

void Game_Manager::start() {
  aero::device::setSleepTimeout(aero::device::kNeverSleep);

  // The chosen aircraft and its controller.
  if (player_number >= 0 && player_number <= 5) {
    // A number outside 0 to 5 skips this block and leaves player and hel as the scene set them.
    const auto n = static_cast<std::size_t>(player_number);
    if (aero::Object* chosen = need(Player_Collection, n, "Player_Collection")) {
      player = chosen;
      hel = chosen->getComponent<HeliController>();
      if (HeliController* controller = hel.get())
        controller->setEnabled(true);
      else
        aero::logErrorOnce(chosen->path() + ": Game_Manager: the chosen aircraft has no HeliController");
    }
  }

  // Rescue and modern levels fly at once; the others wait for the objective panel's OK.
  const int m = prefs().getInt(keys::ModeSelect);
  heldByObjective = m != mode::Rescue && m != mode::Modern;
  aero::Time::setTimeScale(heldByObjective ? 0.0f : 1.0f);

  // These flags are static and outlive a scene. Left set, an isFailed from the previous level
  // would make judge open the failure dialog on the first update.
  isPause = isFailed = isComplete = isLevel_Continue = end_fuel_once = false;
  // These three start true and drop to false on use, so the failure step, the completion step and
  // the low-fuel alert each happen once a level.
  isFailedOnce = isCompleteOnce = alert_fuel_once = true;
  outcome = Outcome::Open;
  isConsumeFuel = false;
  // Muted until the low-fuel alert in changeFuelImage turns it on.
  if (aero::AudioSource* a = need(fuel_audio, "fuel_audio")) a->mute = true;
  show(pauseDialogue, false, "pauseDialogue");
  show(completeDialogue, false, "completeDialogue");
  show(failedDialogue, false, "failedDialogue");
  show(loading, false, "loading");
  sprite_obj_count = 0;
  // The trigger chain's position outlives scenes: without this a second ring level would start
  // past its first ring.
  state::CheckpointController::Counter = 0;
  current_Level_unlocked = 1;

  // An absent key reads 0, so an erased store does not bring back the cash of an earlier level.
  score = prefs().getInt(keys::p_Cash);
  if (!prefs().hasKey(keys::health_Index)) prefs().setInt(keys::health_Index, index);
  index = prefs().getInt(keys::health_Index);

  // Charges the entry fee against index, so it has to follow the load above.
  show_health();

  invokeRepeating("countScore", 0.2, 0.2);
  // A rate of 0 or less would empty the tank in a dozen frames.
  if (fuel_decrease_rate > 0)
    invokeRepeating("changeFuelImage", fuel_decrease_rate, fuel_decrease_rate);
  else
    aero::logError(object()->path() + ": Game_Manager: fuel_decrease_rate must be above 0, got " +
                   aero::formatNumber(fuel_decrease_rate) + "; the fuel gauge stays full");
  if (isDemo_level) invokeRepeating("play_throtle_animation", 1.5, 0.2);

  setText(current_level_text, std::to_string(current_Level), "current_level_text");
  // showGamePlay plays its clip through play_anim. The earliest call that show_health can schedule
  // comes 0.5 s later, so setting it here is soon enough.
  if (aero::Object* hud = need(gamePlay, "gamePlay")) play_anim = hud->getComponent<aero::Animation>();
  if (aero::Object* t = throtle_Slider.get())
    th_Slider = t->getComponent<aero::Slider>();
  if (!th_Slider) aero::logErrorOnce(object()->path() + ": Game_Manager: throtle_Slider carries no Slider");
  aero::device::setSleepTimeout(aero::device::kNeverSleep);
  showBottomBanner();
}

// ---- classic level fee and intro ---------------------------------------------------------------

void Game_Manager::show_health() {
  const FeeRow* row = FlightResults::fee(current_Level);
  if (!row) {
    prefs().setInt(keys::health_Index, index);
    return;
  }
  // The fee is taken once. Level 3 is due while level_played is 1: a balance of 15000 becomes 5000
  // and level_played becomes 2, so a restart no longer matches the row and is not charged again.
  if (level_played == row->playedBefore) {
    // A balance equal to the fee is enough and leaves 0. When it is short, nothing is deducted and
    // the intro is not scheduled.
    if (index < row->fee) {
      alert_dialogue();
      prefs().setInt(keys::health_Index, index);
      return;
    }
    index -= row->fee;
    level_played += 1;
    prefs().setInt(keys::level_played, level_played);
  }
  setText(life_Health, kCashPrefix + std::to_string(index), "life_Health");
  level_type();
  isPlaying = true;
  prefs().setInt(keys::health_Index, index);
}

// While Alert is shown, update ignores the back key, so the level cannot be paused or resumed
// behind it.
void Game_Manager::alert_dialogue() {
  sound(&PlaySound::flySound_Pause);
  isPlaying = false;
  show(gamePlay, false, "gamePlay");
  show(Alert, true, "Alert");
  show(joyStick, false, "joyStick");
}

// In an emergency landing mianCam runs at 12 s and game_Play_active 3.5 s after that, so the HUD
// appears at 15.5 s; other levels show it at 0.5 s. The route sound comes at 1 s in both cases.
void Game_Manager::level_type() {
  if (isEmergencylanding)
    invoke("mianCam", 12);
  else
    invoke("game_Play_active", 0.5);
  invoke("game_Play_Sound", 1);
}

void Game_Manager::mianCam() {
  if (aero::Camera* c = need(main_Camera, "main_Camera")) c->setEnabled(false);
  invoke("game_Play_active", 3.5);
}

void Game_Manager::game_Play_active() {
  // Both intro paths end here, so the camera is switched on whether or not mianCam switched it
  // off.
  if (aero::Camera* c = need(main_Camera, "main_Camera")) c->setEnabled(true);
  showGamePlay();
  sound(&PlaySound::PlayIncreaseSpeedSound);
  show(joyStick, true, "joyStick");
}

void Game_Manager::game_Play_Sound() { sound(&PlaySound::PlayFollowRouteSound); }

void Game_Manager::segull_camera() { invoke("game_Play_active", 8); }

void Game_Manager::came_on() {
  aero::Object* rig = need(Camera_Start_anim, "Camera_Start_anim");
  if (!rig) return;
  // The intro looks go off before the follow camera comes on, so they do not stay enabled beside
  // it.
  for (const char* look : cameras::IntroLooks) cameras::setCameraEnabled(*rig, look, false);
  cameras::setCameraEnabled(*rig, cameras::Follow, true);
}

// Half speed lasts until something sets the scale again, as openCompleteDialogue does.
void Game_Manager::time_scale_down() { aero::Time::setTimeScale(0.5f); }

// ---- fuel ---------------------------------------------------------------------------------------

void Game_Manager::changeFuelImage() {
  // A latch: the first throttle above 0 starts consumption, and it goes on even if the throttle
  // returns to 0.
  if (throttle() > 0) isConsumeFuel = true;
  if (!isConsumeFuel) return;
  // The alert and the countdown do not stop time themselves, so without these checks the tank
  // would drain behind them.
  if (isPause || isFailed || isComplete || !HeliController::islanded_Success || isShown(alert_fuel) ||
      isShown(fuel_Counter_bg))
    return;

  // One tick uses one step of the gauge. Index 0 still shows a picture; the tank counts as empty
  // from -1.
  fuel_index -= 1;
  for (std::size_t i = 0; i < fuel.size(); ++i) {
    if (fuel_index < 0) {
      if (aero::AudioSource* a = fuel_audio.get()) a->mute = true;
      // This sits inside the loop, so the message goes out once per fuel entry, and again on each
      // later tick that passes the checks above.
      if (aero::Object* aircraft = player.get()) aircraft->broadcastMessage("fuel_end_force");
      continue;
    }
    // The low-fuel alert gives its step back: a tick from 2 to 1 opens the alert and returns the
    // index to 2, leaving the picture alone. Once the alert and countdown are gone, the next tick
    // reaches 1 again and, with alert_fuel_once now false, shows fuel[1].
    if (fuel_index == 1 && alert_fuel_once && !end_fuel_once) {
      if (aero::AudioSource* a = fuel_audio.get()) a->mute = false;
      fuel_index += 1;
      end_fuel_once = true;
      alert_fuel_once = false;
      show(alert_fuel, true, "alert_fuel");
    }
    if (!isShown(alert_fuel))
      show(fuel[i], static_cast<int>(i) == fuel_index, "fuel[]");
  }
}

// The alert still blocks the redraw here, so the gauge changes on the next tick, after one more
// step: a grant of 5 first shows fuel[4]. alert_fuel_once stays false, so the refilled tank runs
// down without a second alert.
void Game_Manager::bonus_fuel_granted(int fuel_val) {
  if (aero::AudioSource* a = fuel_audio.get()) a->mute = true;
  fuel_index = fuel_val;
  end_fuel_once = false;
  changeFuelImage();  // changes nothing while the alert is still up
  show(alert_fuel, false, "alert_fuel");
  sound(&PlaySound::PlayButtonSound);
}

// Hands over from the alert to the countdown panel, which keeps changeFuelImage on hold until it
// is hidden. active_gameplay follows after 2 s, about as long as the countdown lasts.
void Game_Manager::leaveFuelAlert() {
  if (aero::AudioSource* a = fuel_audio.get()) a->mute = false;
  invoke("active_gameplay", 2);
  show(alert_fuel, false, "alert_fuel");
  show(fuel_Counter_bg, true, "fuel_Counter_bg");
}

void Game_Manager::close_fuel_bonus() { leaveFuelAlert(); }

void Game_Manager::active_gameplay() { end_fuel_once = false; }

// Plays the tap sound only; the balance changes in bonus_health_granted.
void Game_Manager::Bonus_health() { sound(&PlaySound::PlayButtonSound); }

void Game_Manager::Bonus_fuel() { sound(&PlaySound::PlayButtonSound); }

// ---- every frame -------------------------------------------------------------------------------

void Game_Manager::update() {
  // Read from Prefs and not from score, so the label follows whatever is stored there.
  setText(TotalCoins, std::to_string(prefs().getInt(keys::p_Cash)), "TotalCoins");
  // A restart comes through the loading overlay, which sets full speed once the load is done,
  // after this level's start: the panel holds the level as it holds a first start.
  if (heldByObjective && isShown(Objective_pnl)) aero::Time::setTimeScale(0);

  if (aero::Input::get().backKeyDown() && !isComplete && !isFailed && !isShown(Alert) &&
      !isShown(fuel_Counter_bg)) {
    // The toggle comes first, so the branches below see the new state: true means a pause was
    // asked for, false means the level resumes.
    isPause = !isPause;
    if (isPause && isShown(alert_fuel)) {
      // Closing the fuel alert is not a pause. Left true, the flag would stop both the fuel ticks
      // and the result dialogs.
      isPause = false;
      leaveFuelAlert();
    } else if (isPause) {
      sound(&PlaySound::flySound_Pause);
      sound(&PlaySound::PlayButtonSound);
      pauseGame();
    } else {
      resumeFromBackKey();
    }
  }

  judge();
}

void Game_Manager::pauseGame() {
  // Time runs on for 0.2 s before the freeze; callers set isPause beforehand, and a resume within
  // that time cancels the call.
  invoke("time_scale", 0.2);
  show(pauseDialogue, true, "pauseDialogue");
  show(gamePlay, false, "gamePlay");
  show(completeDialogue, false, "completeDialogue");
  show(failedDialogue, false, "failedDialogue");
  show(joyStick, false, "joyStick");
}

// update has already cleared isPause when this runs, whereas onResumeClick has to clear it itself.
void Game_Manager::resumeFromBackKey() {
  runAtFullSpeed();
  invoke("time_scale1", 0.2);
  sound(&PlaySound::PlaneSoundCheck);
  sound(&PlaySound::flySoundCheck);
  show(pauseDialogue, false, "pauseDialogue");
  show(joyStick, true, "joyStick");
  showGamePlay();
  show(completeDialogue, false, "completeDialogue");
  show(failedDialogue, false, "failedDialogue");
}

void Game_Manager::time_scale() { aero::Time::setTimeScale(0); }

void Game_Manager::time_scale1() { aero::Time::setTimeScale(1); }

// ---- pause and the objective panel ----------------------------------------------------------------

void Game_Manager::obj_okbtn() {
  // Cleared along with the panel, because update forces the scale to 0 while this is true and the
  // panel is shown.
  heldByObjective = false;
  aero::Time::setTimeScale(1);
  show(Objective_pnl, false, "Objective_pnl");
}

void Game_Manager::onPauseClick() {
  isPause = !isPause;
  // A second tap inside the 0.2 s must not let the pending freeze stop an unpaused game.
  if (!isPause) {
    cancelInvoke("time_scale");
    return;
  }
  sound(&PlaySound::PlayButtonSound);
  sound(&PlaySound::flySound_Pause);
  pauseGame();
}

void Game_Manager::onResumeClick() {
  runAtFullSpeed();
  invoke("time_scale1", 0.2);
  sound(&PlaySound::PlaneSoundCheck);
  sound(&PlaySound::flySoundCheck);
  isPause = false;
  sound(&PlaySound::PlayButtonSound);
  show(pauseDialogue, false, "pauseDialogue");
  showGamePlay();
  show(completeDialogue, false, "completeDialogue");
  show(failedDialogue, false, "failedDialogue");
  show(joyStick, true, "joyStick");
  showBottomBanner();
}

// ---- leaving the level -------------------------------------------------------------------------------

void Game_Manager::Continue() {
  // The time scale is not tied to this level, so it is restored before leaving; a level left from
  // the pause dialog would otherwise hand on a scale of 0.
  runAtFullSpeed();
  isPause = false;
  sound(&PlaySound::PlayButtonSound);
  // Static, so it can still be read after this scene is gone; the next level's start clears it.
  isLevel_Continue = true;
  show(loading, true, "loading");
  hideBottomBanner();
  leaveTo(menuLevelNumber);
}

void Game_Manager::onMenuClick() {
  runAtFullSpeed();
  sound(&PlaySound::PlayButtonSound);
  show(Alert, false, "Alert");
  show(loading, true, "loading");
  leaveTo(menuLevelNumber);
  hideBottomBanner();
}

// The next level is not loaded from here: this button leads to the menu scene too.
void Game_Manager::onNextClick() { onMenuClick(); }

void Game_Manager::onRestartClick() {
  runAtFullSpeed();
  // Asks for the scene this object belongs to, since the active scene may be a different one when
  // several are loaded.
  currentLevelNumber = object()->scene() ? object()->scene()->buildIndex() : aero::scenes().activeBuildIndex();
  show(Alert, false, "Alert");
  show(loading, true, "loading");
  leaveTo(currentLevelNumber);
  sound(&PlaySound::PlayButtonSound);
  // Undo the step the completion dialog took after a first-time award, so the replay counts
  // again; when the dialog took none (it never opened), there is nothing to undo.
  if (Checker) {
    // With an award for level 4, NewLevels may now be 5 and goes back to 4; if it is still 4 it
    // stays. keys::Level keeps its 5, so the replay does not show the award again.
    const int current = prefs().getInt(keys::NewLevels);
    if (current > awardLevel) prefs().setInt(keys::NewLevels, current - 1);
  }
}

void Game_Manager::bonus_health_granted() {
  // Adds exactly the fee and stores it before the reload, whose start reads and charges it. On
  // level 2 with level_played at 0, a balance of 3000 becomes 13000 and is 3000 again once the
  // level has begun.
  if (const FeeRow* row = FlightResults::fee(current_Level)) {
    index += row->fee;
    prefs().setInt(keys::health_Index, index);
  }
  currentLevelNumber = object()->scene() ? object()->scene()->buildIndex() : aero::scenes().activeBuildIndex();
  show(Alert, false, "Alert");
  show(loading, true, "loading");
  sound(&PlaySound::PlaneSoundCheck);
  sound(&PlaySound::flySoundCheck);
  leaveTo(currentLevelNumber);
}

void Game_Manager::promo_link1() { aero::device::openLink("promo1"); }

void Game_Manager::promo_link2() { aero::device::openLink("promo2"); }

// ---- tutorial hint and gate sound ---------------------------------------------------------------------

void Game_Manager::play_throtle_animation() {
  aero::Animation* anim = play_anim.get();
  if (prefs().getInt(keys::Demo) == 0 && anim && !anim->isPlaying(kGamePlayClip)) {
    if (auto state = anim->state(kThrottleClip)) state.setSpeed(1);
    anim->play(kThrottleClip);
  }
  // Pushing the throttle past half ends the hint for good: the stored 1 also keeps it away in
  // later levels.
  if (throttle() > 0.5f && prefs().getInt(keys::Demo) == 0) {
    prefs().setInt(keys::Demo, 1);
    if (aero::Object* h = handle_anim.get())
      if (auto* image = h->getComponent<aero::Image>()) image->setEnabled(false);
    show(handle_anim, false, "handle_anim");
    show(hand, false, "hand");
  }
}

// Polled every 0.2 s, this plays the pass-through sound when the aircraft is closer than 70 to
// squareCheckPoint, then stays quiet while isSquare_Sound is false. It changes no score.
void Game_Manager::countScore() {
  aero::Object* gate = squareCheckPoint.get();
  aero::Object* aircraft = player.get();
  if (!gate || !aircraft || !isSquare_Sound) return;
  if (glm::distance(aircraft->transform()->position(), gate->transform()->position()) < kGateSoundDistance) {
    isSquare_Sound = false;
    sound(&PlaySound::PlayPassThroughSound);
  }
}

// ---- results ----------------------------------------------------------------------------------------

// The flag seen first decides the level's result; when both are up at the first look, completion
// (checked first) wins, so a level never ends with neither dialog.
void Game_Manager::judge() {
  if (outcome == Outcome::Open) {
    if (isComplete)
      outcome = Outcome::Completed;
    else if (isFailed)
      outcome = Outcome::Failed;
  }
  // The outcome is fixed above even during a pause, so its dialog opens on the first update after
  // the level resumes.
  if (isPause) return;
  if (outcome == Outcome::Completed && isCompleteOnce) completeLevel();
  if (outcome == Outcome::Failed && isFailedOnce) failLevel();
}

void Game_Manager::completeLevel() {
  isCompleteOnce = false;
  sound(&PlaySound::flySound_Pause);
  sound(&PlaySound::PlayCompleteSound);

  add_health_val = prefs().getInt(keys::health_Index);
  // For example, 4 collectibles pay 3000 cash, light 3 stars with sounds at 0.1, 0.5 and 0.7 s,
  // and add 20000 to the lives balance.
  const RewardRow& reward = FlightResults::reward(sprite_obj_count);
  current_score += reward.cash;
  for (int i = 0; i < reward.stars; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // If the scene lists fewer stars than the reward, an empty reference is passed on instead of
    // reading past the end.
    show(n < stars_on_Complete.size() ? stars_on_Complete[n] : ObjectRef{}, true, "stars_on_Complete[]");
  }
  for (float delay : reward.starSounds) invoke("mission_complete_Reward", delay);
  setText(lifeCash, reward.lifeText, "lifeCash");
  add_health_val += reward.health;

  // This mark only rises: finishing level 2 with 5 stored leaves 5.
  if (prefs().getInt(keys::level_Unlocked) < current_Level) prefs().setInt(keys::level_Unlocked, current_Level);
  current_Level_unlocked = current_Level;

  // score holds the cash read in start, so 5000 there and 3000 earned stores 8000.
  score += current_score;
  prefs().setInt(keys::health_Index, add_health_val);
  prefs().setInt(keys::p_Cash, score);

  show(gamePlay, false, "gamePlay");

  // The classic award: "Level" counts the levels whose award has been shown.
  if (prefs().getInt(keys::ModeSelect) == mode::Classic) {
    const int n = prefs().getInt(keys::NewLevels);
    const bool classicLevel = n >= 1 && n <= levelCount(mode::Classic);
    // The award is due when both counters agree. With both at 3, Level moves to 4 at once, so
    // finishing level 3 again goes straight to the completion dialog.
    if (classicLevel && prefs().getInt(keys::Level) == n) {
      Checker = true;
      awardLevel = n;
      show(D_License, true, "D_License");
      prefs().setInt(keys::Level, n + 1);
      // The completion dialog waits for the award panel's OK, which arrives through D_lic_Okbtn.
      return;
    }
  }
  openCompleteDialogue();
}

void Game_Manager::D_lic_Okbtn() {
  show(D_License, false, "D_License");
  openCompleteDialogue();
}

void Game_Manager::openCompleteDialogue() {
  show(completeDialogue, true, "completeDialogue");
  IsHelipnl = true;
  show(joyStick, false, "joyStick");
  invoke("mission_complete_Welldone", 0.96);
  // Shows what this level earned, not the whole wallet.
  setText(cashEarned, std::to_string(current_score), "cashEarned");
  aero::Time::setTimeScale(1);
}

void Game_Manager::mission_complete_Reward() { sound(&PlaySound::PlayStarSound); }

void Game_Manager::mission_complete_Welldone() { sound(&PlaySound::PlayWelldoneSound); }

void Game_Manager::failLevel() {
  isFailedOnce = false;
  // Index 0 still counts as fuel left; only a negative index means the tank ran out.
  const FailureFacts facts{collisionDetect::isWaterDetected, collisionDetect::environment_collision,
                           fuel_index >= 0, plane_activator::is_missionTimeOver};
  switch (FlightResults::failureReason(facts)) {
    case FailureReason::WrongLanding:
      if (Wrong_Landing) Wrong_Landing->setActive(true);
      break;
    case FailureReason::FuelEnd:
      show(fuel_end_text, true, "fuel_end_text");
      break;
    // The failure dialog still opens, with neither of the two texts switched on here.
    case FailureReason::None:
      break;
  }
  sound(&PlaySound::flySound_Pause);
  sound(&PlaySound::PlayFailedSound);
  show(gamePlay, false, "gamePlay");
  show(joyStick, false, "joyStick");
  show(failedDialogue, true, "failedDialogue");
}

// ---- registration ---------------------------------------------------------------------------------

AERO_REGISTER(Game_Manager, Behaviour) {
  using G = Game_Manager;
  c.statik("instance", &G::instance)
      .statik("isPause", &G::isPause)
      .statik("isComplete", &G::isComplete)
      .statik("isFailed", &G::isFailed)
      .statik("end_fuel_once", &G::end_fuel_once)
      .statik("score", &G::score)
      .statik("index", &G::index)
      .statik("sprite_obj_count", &G::sprite_obj_count)
      .statik("current_Level_unlocked", &G::current_Level_unlocked)
      .statik("isLevel_Continue", &G::isLevel_Continue)
      .statik("IsHelipnl", &G::IsHelipnl);

  c.field("Env", &G::Env)
      .field("WalletCoins", &G::WalletCoins)
      .field("TotalCoins", &G::TotalCoins)
      .field("D_License", &G::D_License)
      .field("Objective_pnl", &G::Objective_pnl)
      .field("isDemo_level", &G::isDemo_level)
      .field("isEmergencylanding", &G::isEmergencylanding)
      .field("menuLevelNumber", &G::menuLevelNumber)
      .field("current_Level", &G::current_Level)
      .field("current_level_text", &G::current_level_text)
      .field("Player_Collection", &G::Player_Collection)
      .field("player", &G::player)
      .field("gamePlay", &G::gamePlay)
      .field("pauseDialogue", &G::pauseDialogue)
      .field("completeDialogue", &G::completeDialogue)
      .field("failedDialogue", &G::failedDialogue)
      .field("Alert", &G::Alert)
      .field("joyStick", &G::joyStick)
      .field("Camera_Start_anim", &G::Camera_Start_anim)
      .field("main_Camera", &G::main_Camera)
      .field("loading", &G::loading)
      .field("life_Health", &G::life_Health)
      .field("stars_on_Complete", &G::stars_on_Complete)
      .field("cashEarned", &G::cashEarned)
      .field("lifeCash", &G::lifeCash)
      .field("Wrong_Landing", &G::Wrong_Landing)
      .field("fuel_end_text", &G::fuel_end_text)
      .field("throtle_Slider", &G::throtle_Slider)
      .field("handle_anim", &G::handle_anim)
      .field("hand", &G::hand)
      .field("squareCheckPoint", &G::squareCheckPoint)
      .field("hel", &G::hel)
      .field("fuel", &G::fuel)
      .field("alert_fuel", &G::alert_fuel)
      .field("fuel_Counter_bg", &G::fuel_Counter_bg)
      .field("fuel_decrease_rate", &G::fuel_decrease_rate)
      .field("isPlaying", &G::isPlaying)
      .field("fuel_audio", &G::fuel_audio);

  c.method("obj_okbtn", &G::obj_okbtn)
      .method("onPauseClick", &G::onPauseClick)
      .method("onResumeClick", &G::onResumeClick)
      .method("Continue", &G::Continue)
      .method("onMenuClick", &G::onMenuClick)
      .method("onNextClick", &G::onNextClick)
      .method("onRestartClick", &G::onRestartClick)
      .method("Bonus_health", &G::Bonus_health)
      .method("Bonus_fuel", &G::Bonus_fuel)
      .method("bonus_health_granted", &G::bonus_health_granted)
      .method("bonus_fuel_granted", &G::bonus_fuel_granted)
      .method("close_fuel_bonus", &G::close_fuel_bonus)
      .method("D_lic_Okbtn", &G::D_lic_Okbtn)
      .method("promo_link1", &G::promo_link1)
      .method("promo_link2", &G::promo_link2)
      .method("segull_camera", &G::segull_camera)
      .method("came_on", &G::came_on)
      .method("time_scale_down", &G::time_scale_down);

  // These are the targets of invoke and invokeRepeating in this class; each string has to equal
  // the name used in those calls.
  c.method("countScore", &G::countScore)
      .method("changeFuelImage", &G::changeFuelImage)
      .method("play_throtle_animation", &G::play_throtle_animation)
      .method("mianCam", &G::mianCam)
      .method("game_Play_active", &G::game_Play_active)
      .method("game_Play_Sound", &G::game_Play_Sound)
      .method("time_scale", &G::time_scale)
      .method("time_scale1", &G::time_scale1)
      .method("active_gameplay", &G::active_gameplay)
      .method("mission_complete_Reward", &G::mission_complete_Reward)
      .method("mission_complete_Welldone", &G::mission_complete_Welldone);
}
