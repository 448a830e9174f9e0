/*
 * On creation, activates the aircraft whose index equals the menu's choice, deactivates the others
 * and prepares the timer label for a timed mission. Each frame the clock then runs down, and its
 * end raises the shared Game_Manager::isFailed flag, which also keeps the expiry branch from
 * running twice. The gear and camera buttons look the chosen aircraft up again on each press and
 * reach it by message name.
 */
#include "flight/plane_activator.h"

#include "flight/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/menu_manager_state.h"
#include "state/trigger_support.h"

aero::Ref<plane_activator> plane_activator::instance;
bool plane_activator::is_missionTimeOver = false;

void plane_activator::awake() {
  instance = this;
  flight::setActive(environment_Enable, true, *this, "environment_Enable");
  // Tested directly instead of through the helper, which would log an error for a second
  // environment that is allowed to be empty.
  if (aero::Object* second = environment_Enable2.get()) second->setActive(true);
  buttonHold = false;
  // Static, so a time-over from an earlier level would otherwise carry into this one.
  is_missionTimeOver = false;

  const int chosen = state::MenuManager::plane_number;
  for (std::size_t i = 0; i < players.size(); ++i) {
    // Empty slots are skipped without shifting the index: players[3] is aircraft 3 even if
    // players[1] is empty. A choice outside the list deactivates every aircraft and leaves the HUD
    // canvas untouched.
    aero::Object* aircraft = players[i].get();
    if (!aircraft) continue;
    if (static_cast<int>(i) == chosen) {
      aircraft->setActive(true);
      flight::setActive(conves, true, *this, "conves");
      if (isTime_Based) {
        flight::setActive(Score, true, *this, "Score");
        score_Index = chosen;
      }
    } else {
      aircraft->setActive(false);
    }
  }

  // An untimed mission never fetches score_Text; update() returns before using it because it tests
  // the same flag.
  if (!isTime_Based) {
    flight::setActive(Score, false, *this, "Score");
    return;
  }
  if (aero::Object* score = need(Score, "Score"))
    score_Text = score->getComponent<aero::Text>();
  if (aero::Text* label = need(score_Text, "Score's text label")) {
    label->fontSize = 30;
    label->text = "Time Left : ";
  }
}

void plane_activator::update() {
  // The fuel alert holds the clock.
  if (!isTime_Based || Game_Manager::end_fuel_once) return;

  // Subtraction stops once the clock is negative: with 0.01 s left and a 0.02 s frame it ends at
  // -0.01, shows 0 and is not touched again.
  if (missionTime >= 0) {
    missionTime -= aero::Time::deltaTime();
    // + 0.0f: the last half second rounds to -0, which must read "0".
    const float shown = aero::math::roundHalfEven(missionTime) + 0.0f;
    if (aero::Text* label = need(score_Text, "Score's text label"))
      label->text = "Time : " + aero::formatNumber(shown) + " Sec";
  }
  // The clock stays negative, so an expiry held back by a pause takes effect on the first unpaused
  // frame, unless the level was completed or failed meanwhile.
  if (missionTime < 0 && !Game_Manager::isComplete && !Game_Manager::isFailed &&
      !Game_Manager::isPause) {
    is_missionTimeOver = true;
    flight::setActive(time_end_text, true, *this, "time_end_text");
    Game_Manager::isFailed = true;
  }
}

void plane_activator::pressed() { buttonHold = true; }
void plane_activator::notpressed() { buttonHold = false; }

aero::Object* plane_activator::chosenAircraft() const {
  const int chosen = state::MenuManager::plane_number;
  // The range tests must precede players[chosen], which would otherwise read outside the vector:
  // with six entries, 6 is logged and yields nullptr.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= players.size() || !players[chosen]) {
    aero::logErrorOnce(object()->path() + ": plane_activator.players has no aircraft " +
                       std::to_string(chosen));
    return nullptr;
  }
  return players[chosen].get();
}

void plane_activator::landing_DownGear() {
  if (aero::Object* aircraft = chosenAircraft()) aircraft->broadcastMessage("landingDownGear");
}

void plane_activator::switch_camera() {
  if (aero::Object* aircraft = chosenAircraft()) aircraft->broadcastMessage("switchCamera");
}

AERO_REGISTER(plane_activator, Behaviour) {
  c.field("isTime_Based", &plane_activator::isTime_Based);
  c.field("players", &plane_activator::players);
  c.field("conves", &plane_activator::conves);
  c.field("Score", &plane_activator::Score);
  c.field("missionTime", &plane_activator::missionTime);
  c.field("environment_Enable", &plane_activator::environment_Enable);
  c.field("environment_Enable2", &plane_activator::environment_Enable2);
  c.field("buttonHold", &plane_activator::buttonHold);
  c.field("time_end_text", &plane_activator::time_end_text);
  c.method("pressed", &plane_activator::pressed);
  c.method("notpressed", &plane_activator::notpressed);
  c.method("landing_DownGear", &plane_activator::landing_DownGear);
  c.method("switch_camera", &plane_activator::switch_camera);
  c.statik("instance", &plane_activator::instance);
  c.statik("is_missionTimeOver", &plane_activator::is_missionTimeOver);
}
