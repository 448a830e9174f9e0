/*
 * Runs the aircraft store on top of stored preferences: creation loads ownership, cash and lives
 * into members, the start step fills the display, and every frame rereads the cash. The public
 * static plane_number is the current choice that browsing, buying and leaving the store all work
 * from, so methods check its range before indexing with it. Purchases and lives changes write the
 * member and the preference together, because ownership and lives are read back only at the next
 * creation. Alerts, level buttons and scene references are reached by name, through the
 * registration at the end.
 */
#include "classic/store_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/controls.h"
#include "shell/play_sound.h"
#include "state/game_manager_state.h"
#include "state/keys.h"

namespace {

using S = Store_Manager;

// Given only when no cash value is stored yet; a player who has spent down to 0 keeps 0.
constexpr int kFirstCash = 50000;
constexpr int kLivesDialogBelow = 10000;  // a lives balance under this opens the dialog
constexpr double kAlertSeconds = 0.5;
constexpr int kLastForSale = 4;  // aircraft 1 to 4 are sold; 5 and 6 are not
constexpr const char* kNotEnoughCash = "Not Enough Cash !";
constexpr const char* kComingSoon = "Coming Soon...!";

// The four accessory bars of each aircraft, in percent.
constexpr std::array<std::array<int, 4>, Store_Manager::kAircraft> kAccessories = {{
    {50, 30, 40, 55},
    {60, 40, 60, 60},
    {65, 60, 70, 50},
    {80, 50, 80, 80},
    {85, 60, 80, 70},
    {90, 85, 90, 80},
    {100, 85, 95, 85},
}};

// The lives offers of the lives dialog.
constexpr int kRewardLife = 10000;
constexpr int kRewardBundle1 = 50000;
constexpr int kRewardBundle2 = 100000;

// The level button of the classic menu that the store's select-level operation presses, by the
// level the player continues from (Game_Manager.current_Level_unlocked).
struct ContinueButton {
  int level;
  const char* button;
};
// A level without a row here, such as 1 or 7, gives no button, and select_level_dialogue then
// opens the level panel without pressing anything.
constexpr ContinueButton kContinueButtons[] = {
    {2, "level2_Button"}, {3, "level3_Button"}, {4, "level4_Button"},
    {5, "level5_Button"}, {6, "level6_Button"},
};
constexpr const char* kFirstLevelButton = "level1_Button";
constexpr const char* kMenuObject = "Main_Menu";

std::string percentText(int value) { return std::to_string(value) + " %"; }

// Guards the fixed arrays of seven entries. The scene's own lists, players and prices_Val, can be
// shorter and need their own size checks.
bool valid(int p) { return p >= 0 && p < Store_Manager::kAircraft; }

aero::Prefs& prefs() { return aero::Prefs::global(); }

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void Store_Manager::awake() {
  instance = this;
  // The number is static and survives a scene change, so each new store goes back to aircraft 0,
  // which needs no purchase.
  plane_number = 0;
  // The unlock is written to the preferences before the loop below reads them, so the same pass
  // picks it up. Aircraft n is stored under plane_[n - 1], since aircraft 0 has no key: aircraft 1
  // uses entry 0 and aircraft 6 entry 5.
  if (buy_All_plane)
    for (int n = 1; n <= kLastForSale; ++n) prefs().setInt(keys::plane_[n - 1], 1);
  for (int n = 1; n < kAircraft; ++n) owned_Plane[n] = prefs().getInt(keys::plane_[n - 1]);
  // On a first run health_val still holds its initial 30000, which becomes the stored balance.
  // This has to come before the read below, which overwrites the member.
  if (!prefs().hasKey(keys::health_Index)) prefs().setInt(keys::health_Index, health_val);
  if (!prefs().hasKey(keys::p_Cash)) prefs().setInt(keys::p_Cash, kFirstCash);
  health_val = prefs().getInt(keys::health_Index);
  // Nothing reads it back; it marks the first run's date.
  if (!prefs().hasKey(keys::lastTime)) prefs().setString(keys::lastTime, aero::device::nowText());
  cash = prefs().getInt(keys::p_Cash);
}

void Store_Manager::start() {
  // 1. lives display
  if (health_val < kLivesDialogBelow) {
    // Only the working copy becomes 0; the preference is untouched until the next Update_Life. A
    // stored 7000 is shown as 0, and a reward of 10000 then stores 10000.
    health_val = 0;
    showObject(ad_life_dialogue, "ad_life_dialogue", true);
  } else {
    showObject(ad_life_dialogue, "ad_life_dialogue", false);
  }
  writeLives(health_val);
  // 2. the chosen aircraft
  accessoryBars(plane_number);
  if (valid(plane_number))
    if (aero::Object* shown = need(players, plane_number, "players")) shown->setActive(true);
  // Aircraft 0 is the first of the row, so there is nothing to step back to.
  showObject(previous, "previous", false);
  priceDisplay(plane_number);
  // 3. cash
  const std::string text = std::to_string(cash);
  for (std::size_t i = 0; i < cash_Menu.size(); ++i)
    if (aero::Text* label = need(cash_Menu, i, "cash_Menu")) label->text = text;
  showObject(alert_cash, "alert_cash", false);
}

void Store_Manager::update() {
  // Cash may change elsewhere (a level's reward, a purchase): show it at once.
  cash = prefs().getInt(keys::p_Cash);
  const std::string text = std::to_string(cash);
  // The labels are written together, so one that already shows the current text is taken to mean
  // that all do. This keeps the texts from being assigned again every frame.
  const bool shown = std::ranges::any_of(cash_Menu, [&](const aero::Ref<aero::Text>& label) {
    return label && label->text == text;
  });
  if (!shown)
    for (std::size_t i = 0; i < cash_Menu.size(); ++i)
      if (aero::Text* label = need(cash_Menu, i, "cash_Menu")) label->text = text;
  // The ends of the row hide their step buttons.
  if (aero::Object* first = need(players, 0, "players"); first && first->activeInHierarchy())
    showObject(previous, "previous", false);
  // A direct pick such as choose(6) does not touch the step buttons, so the ends are checked every
  // frame and not just when stepping.
  if (aero::Object* last = need(players, kAircraft - 1, "players"); last && last->activeInHierarchy())
    showObject(next, "next", false);
}

// ---- choosing an aircraft -----------------------------------------------------------------------

void Store_Manager::plane0_click() { choose(0); }
void Store_Manager::plane1_click() { choose(1); }
void Store_Manager::plane2_click() { choose(2); }
void Store_Manager::plane3_click() { choose(3); }
void Store_Manager::plane4_click() { choose(4); }
void Store_Manager::plane5_click() { choose(5); }
void Store_Manager::plane6_click() { choose(6); }

// Direct picks may jump any distance along the row. Unlike the step methods, this one relies on
// showOnly to switch off whichever model was visible.
void Store_Manager::choose(int n) {
  playClick();
  plane_number = n;
  selection(plane_number);
}

// Works from p alone and does not store it. Callers set plane_number first, because buy_plane and
// plane_price_refresh act on that number and must match what is on screen.
void Store_Manager::selection(int p) {
  priceDisplay(p);
  accessoryBars(p);
  showOnly(p);
}

void Store_Manager::Next_player() {
  // The buttons hide at the ends; a call past the last aircraft would show none.
  if (plane_number + 1 >= static_cast<int>(players.size()) || !valid(plane_number + 1)) return;
  if (aero::Object* shown = need(players, plane_number, "players")) shown->setActive(false);
  // Tested before the number advances. With seven models, stepping from 4 to 5 passes (4 < 5) and
  // shows the next button; stepping from 5 to 6 does not, and update() hides it at the last
  // aircraft.
  if (plane_number < static_cast<int>(players.size()) - 2) showObject(next, "next", true);
  showObject(previous, "previous", true);
  plane_number += 1;
  if (aero::Object* shown = need(players, plane_number, "players")) shown->setActive(true);
  selection(plane_number);
  playClick();
}

void Store_Manager::Previous_player() {
  if (plane_number - 1 < 0 || !valid(plane_number - 1)) return;
  if (aero::Object* shown = need(players, plane_number, "players")) shown->setActive(false);
  // Also tested before the change: going from 2 to 1 shows the button, while going from 1 to 0
  // leaves it for update() to hide.
  if (plane_number > 1) showObject(previous, "previous", true);
  showObject(next, "next", true);
  plane_number -= 1;
  if (aero::Object* shown = need(players, plane_number, "players")) shown->setActive(true);
  selection(plane_number);
  playClick();
}

void Store_Manager::showOnly(int p) {
  // Returning before the loop matters: an index outside the row would match no model and switch
  // every one of them off.
  if (!valid(p)) return;
  for (std::size_t i = 0; i < players.size(); ++i)
    if (aero::Object* model = need(players, i, "players"))
      model->setActive(static_cast<int>(i) == p);
}

// ---- price and accessories ----------------------------------------------------------------------

void Store_Manager::plane_price_refresh() { priceDisplay(plane_number); }

void Store_Manager::priceDisplay(int p) {
  if (!valid(p)) return;
  // Entry 0 of owned_Plane is never filled, so aircraft 0 has to be counted as owned explicitly.
  const bool isOwned = p == 0 || owned_Plane[p] != 0;
  // Aircraft 0 shows its price beside the owned marker; owned ones keep the last price text.
  if (!isOwned || p == 0) {
    if (aero::Text* label = need(plane_Price, "plane_Price")) {
      if (static_cast<std::size_t>(p) < prices_Val.size())
        label->text = std::to_string(prices_Val[p]);
      else
        aero::logErrorOnce("Store_Manager on " + object()->path() + ": prices_Val has no entry " +
                           std::to_string(p));
    }
  }
  showObject(owned, "owned", isOwned);
  // The way to the levels needs both ownership and the menu's isPlay flag. The marker above and
  // the price container below depend on ownership alone, so exactly one of those two is requested
  // visible.
  showObject(select_to_level, "select_to_level", isOwned && state::Menu_Manager::isPlay);
  showObject(price_container, "price_container", !isOwned);
}

// Bars and percent labels are looked up separately, so a missing slider does not keep its label
// from being filled. For aircraft 2 the four bars get 65, 60, 70 and 50, and the first label reads
// "65 %".
void Store_Manager::accessoryBars(int p) {
  if (!valid(p)) return;
  for (std::size_t i = 0; i < kAccessories[p].size(); ++i) {
    const int value = kAccessories[p][i];
    if (aero::Object* bar = need(Accessories_slider, i, "Accessories_slider")) {
      if (auto* slider = bar->getComponent<aero::Slider>())
        slider->setValue(static_cast<float>(value));
      else
        aero::logErrorOnce(bar->path() + ": Store_Manager's accessory bar needs a slider");
    }
    if (aero::Object* percent = need(Accessories_percent, i, "Accessories_percent")) {
      if (auto* label = percent->getComponent<aero::Text>())
        label->text = percentText(value);
      else
        aero::logErrorOnce(percent->path() + ": Store_Manager's accessory percent needs a text label");
    }
  }
}

// The level panel gets only the percent texts, from the same table as the store's bars. It is
// filled on request, so it keeps the old aircraft's figures until this is called again.
void Store_Manager::active_plane_acessaries() {
  if (!valid(plane_number)) return;
  for (std::size_t i = 0; i < kAccessories[plane_number].size(); ++i)
    if (aero::Object* percent = need(level_Accessories_percent, i, "level_Accessories_percent")) {
      if (auto* label = percent->getComponent<aero::Text>())
        label->text = percentText(kAccessories[plane_number][i]);
      else
        aero::logErrorOnce(percent->path() + ": Store_Manager's level percent needs a text label");
    }
}

// ---- buying -------------------------------------------------------------------------------------

void Store_Manager::buy_plane() {
  playClick();
  const int p = plane_number;
  // Aircraft 0 must stop here: it is not for sale, and its key index p - 1 would be -1.
  if (!valid(p) || p == 0) return;
  // Checked before the price is read, because the list comes from the scene and may have fewer
  // entries than there are aircraft.
  if (static_cast<std::size_t>(p) >= prices_Val.size()) {
    aero::logErrorOnce("Store_Manager on " + object()->path() + ": prices_Val has no entry " +
                       std::to_string(p));
    return;
  }
  const int price = prices_Val[p];
  if (p > kLastForSale) {
    // Never sold: the alert says why.
    if (cash >= price)
      showAlert(kComingSoon);
    else
      showAlert(p == kLastForSale + 1 ? kNotEnoughCash : nullptr);
    // The method is found by this string, so it must stay equal to the name registered for
    // disable_Alert below.
    invoke("disable_Alert", kAlertSeconds);
    return;
  }
  // Exact cash is enough: 20000 against a price of 20000 buys the aircraft and leaves 0.
  if (cash < price) {
    showAlert(kNotEnoughCash);
    invoke("disable_Alert", kAlertSeconds);
    return;
  }
  // The new balance must reach the preferences as well, because update() reloads cash from there
  // every frame and would otherwise bring the old amount back.
  cash -= price;
  prefs().setInt(keys::p_Cash, cash);
  // The array is filled from the preferences only in awake(), so it is set here too for the
  // aircraft to count as owned during the rest of this scene.
  owned_Plane[p] = 1;
  prefs().setInt(keys::plane_[p - 1], 1);
  showObject(owned, "owned", true);
  if (state::Menu_Manager::isPlay) showObject(select_to_level, "select_to_level", true);
  showObject(price_container, "price_container", false);
}

// A null text still opens the alert but leaves the label alone. After an earlier alert has closed,
// that label holds the not-enough-cash text put back by disable_Alert.
void Store_Manager::showAlert(const char* text) {
  showObject(alert_cash, "alert_cash", true);
  if (!text) return;
  if (aero::Object* holder = need(cash_not_enough, "cash_not_enough")) {
    if (auto* label = holder->getComponent<aero::Text>())
      label->text = text;
    else
      aero::logErrorOnce(holder->path() + ": Store_Manager's alert needs a text label");
  }
}

void Store_Manager::disable_Alert() {
  // Besides hiding the alert, this restores the default text, so "Coming Soon...!" does not linger
  // into a later alert that passes no text.
  showObject(alert_cash, "alert_cash", false);
  if (aero::Object* holder = cash_not_enough.get())
    if (auto* label = holder->getComponent<aero::Text>()) label->text = kNotEnoughCash;
}

// ---- leaving the store --------------------------------------------------------------------------

void Store_Manager::enable_plane_OnBack() {
  // Only the models and the number change here; the price display and bars stay as they were, and
  // the price can be brought up to date with plane_price_refresh.
  const int p = plane_number;
  if (p < 1 || !valid(p)) return;
  if (owned_Plane[p] != 0) {
    showOnly(p);
    return;
  }
  showOnly(0);
  plane_number = 0;
}

void Store_Manager::select_level_dialogue() {
  playClick();
  showObject(store_dialogue, "store_dialogue", false);
  showObject(level, "level", true);
  active_plane_acessaries();
  const char* button = nullptr;
  // A player who is not continuing gets the first level whatever has been unlocked. When
  // continuing, the unlocked level must match a row of the table exactly; with 4 the button is
  // "level4_Button".
  if (!state::Game_Manager::isLevel_Continue) {
    button = kFirstLevelButton;
  } else {
    for (const ContinueButton& row : kContinueButtons)
      if (row.level == state::Game_Manager::current_Level_unlocked) button = row.button;
  }
  if (!button) return;
  // The button's name is itself the message sent to the menu object, so renaming a handler there
  // means changing the table too.
  if (aero::Object* menu = aero::engine().find(kMenuObject))
    menu->broadcastMessage(button);
  else
    aero::logErrorOnce("Store_Manager on " + object()->path() + ": no scene object \"" +
                       kMenuObject + "\" to choose a level on");
}

// ---- lives --------------------------------------------------------------------------------------

void Store_Manager::Update_Life(int amount) {
  // A negative amount takes lives away. With 5000 left, -8000 stores -3000 but leaves the member
  // at 0, so a following reward of 10000 counts from 0 and stores 10000.
  health_val += amount;
  prefs().setInt(keys::health_Index, health_val);
  if (health_val <= 0) {
    health_val = 0;  // the stored balance keeps the sum
    writeLives(0);
    if (aero::Object* dialog = need(ad_life_dialogue, "ad_life_dialogue"); dialog && !dialog->activeSelf())
      dialog->setActive(true);
  } else {
    writeLives(health_val);
    // Any balance above 0 closes the dialog here, while start() opens it for anything under
    // kLivesDialogBelow. A drop to 4000 therefore keeps it closed for now, but the next store to
    // load opens it.
    if (aero::Object* dialog = need(ad_life_dialogue, "ad_life_dialogue"); dialog && dialog->activeSelf())
      dialog->setActive(false);
  }
}

void Store_Manager::writeLives(int value) {
  const std::string text = std::to_string(value);
  // Each label is paired with its field name so that need() is given the matching name.
  for (auto [label, name] : {std::pair{&life_cash_menu, "life_cash_menu"},
                             std::pair{&life_cash_Store, "life_cash_Store"},
                             std::pair{&life_cash_Levels, "life_cash_Levels"}})
    if (aero::Text* t = need(*label, name)) t->text = text;
}

void Store_Manager::Show_ad_life_dialogue() {
  playClick();
  showObject(ad_life_dialogue, "ad_life_dialogue", true);
}

void Store_Manager::close_ad_life_dialogue() {
  playClick();
  showObject(ad_life_dialogue, "ad_life_dialogue", false);
}

// The closing call is also what plays the click; Update_Life makes no sound of its own. The two
// bundle methods follow the same pattern.
void Store_Manager::reward_life() {
  Update_Life(kRewardLife);
  close_ad_life_dialogue();
}

void Store_Manager::reward_life_Bundle1() {
  Update_Life(kRewardBundle1);
  close_ad_life_dialogue();
}

void Store_Manager::reward_life_Bundle2() {
  Update_Life(kRewardBundle2);
  close_ad_life_dialogue();
}

// ---- helpers ------------------------------------------------------------------------------------

void Store_Manager::showObject(const aero::Ref<aero::Object>& ref, const char* field, bool shown) {
  // A reference that does not resolve is skipped, so one unassigned object does not stop the rest
  // of the display from updating.
  if (aero::Object* o = need(ref, field)) o->setActive(shown);
}

void Store_Manager::playClick() {
  // Without a sound object the buttons still work, silently.
  if (PlaySound* sound = PlaySound::instance.get()) sound->PlayButtonSound();
}

AERO_REGISTER(Store_Manager, Behaviour) {
  // These strings are the names by which the fields are known outside the class; renaming one
  // means changing whatever refers to it as well.
  c.field("players", &S::players)
      .field("prices_Val", &S::prices_Val)
      .field("plane_Price", &S::plane_Price)
      .field("owned", &S::owned)
      .field("price_container", &S::price_container)
      .field("select_to_level", &S::select_to_level)
      .field("Accessories_slider", &S::Accessories_slider)
      .field("Accessories_percent", &S::Accessories_percent)
      .field("level_Accessories_percent", &S::level_Accessories_percent)
      .field("cash_Menu", &S::cash_Menu)
      .field("life_cash_menu", &S::life_cash_menu)
      .field("life_cash_Store", &S::life_cash_Store)
      .field("life_cash_Levels", &S::life_cash_Levels)
      .field("ad_life_dialogue", &S::ad_life_dialogue)
      .field("alert_cash", &S::alert_cash)
      .field("cash_not_enough", &S::cash_not_enough)
      .field("next", &S::next)
      .field("previous", &S::previous)
      .field("store_dialogue", &S::store_dialogue)
      .field("level", &S::level)
      .field("buy_All_plane", &S::buy_All_plane);
  // Entries here are what calls by name can reach. Leaving out disable_Alert would break the
  // delayed call made by buy_plane.
  c.method("plane0_click", &S::plane0_click)
      .method("plane1_click", &S::plane1_click)
      .method("plane2_click", &S::plane2_click)
      .method("plane3_click", &S::plane3_click)
      .method("plane4_click", &S::plane4_click)
      .method("plane5_click", &S::plane5_click)
      .method("plane6_click", &S::plane6_click)
      .method("Next_player", &S::Next_player)
      .method("Previous_player", &S::Previous_player)
      .method("buy_plane", &S::buy_plane)
      .method("select_level_dialogue", &S::select_level_dialogue)
      .method("Show_ad_life_dialogue", &S::Show_ad_life_dialogue)
      .method("close_ad_life_dialogue", &S::close_ad_life_dialogue)
      .method("reward_life", &S::reward_life)
      .method("reward_life_Bundle1", &S::reward_life_Bundle1)
      .method("reward_life_Bundle2", &S::reward_life_Bundle2)
      .method("plane_price_refresh", &S::plane_price_refresh)
      .method("active_plane_acessaries", &S::active_plane_acessaries)
      .method("enable_plane_OnBack", &S::enable_plane_OnBack)
      .method("Update_Life", &S::Update_Life)
      .method("disable_Alert", &S::disable_Alert);
  c.statik("instance", &S::instance).statik("plane_number", &S::plane_number);
}
