#pragma once
// The aircraft store of the classic game: seven aircraft (0 always owned, 1 to 4 sold for cash,
// 5 and 6 never sold) shown one at a time with their accessory bars and price, the cash
// balance ("p_Cash") and the lives balance ("health_Index") that pays the levels' entry fees,
// and the lives dialog that offers fixed amounts of lives. One per menu scene, reached through
// `instance`.

#include <array>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "state/classic_state.h"

// plane_number comes with state::Store_Manager.
class Store_Manager : public aero::Behaviour, public state::Store_Manager {
 public:
  static constexpr int kAircraft = 7;

  // The store of the loaded menu scene, set on creation.
  static inline aero::Ref<Store_Manager> instance;

  std::vector<aero::Ref<aero::Object>> players;  // aircraft models 0 to 6
  std::vector<int> prices_Val;                    // cash price of each aircraft
  aero::Ref<aero::Text> plane_Price;
  aero::Ref<aero::Object> owned;            // owned marker
  aero::Ref<aero::Object> price_container;  // price and buy button
  aero::Ref<aero::Object> select_to_level;  // leads to the level panel
  std::vector<aero::Ref<aero::Object>> Accessories_slider;         // 4, each with a slider
  std::vector<aero::Ref<aero::Object>> Accessories_percent;        // 4, each with a text label
  std::vector<aero::Ref<aero::Object>> level_Accessories_percent;  // 4, on the level panel
  std::vector<aero::Ref<aero::Text>> cash_Menu;                    // 3
  aero::Ref<aero::Text> life_cash_menu, life_cash_Store, life_cash_Levels;
  aero::Ref<aero::Object> ad_life_dialogue;  // the lives dialog
  aero::Ref<aero::Object> alert_cash;
  aero::Ref<aero::Object> cash_not_enough;  // the alert's text label
  aero::Ref<aero::Object> next, previous;
  aero::Ref<aero::Object> store_dialogue, level;
  bool buy_All_plane = false;  // aircraft 1 to 4 owned at creation

  void awake() override;
  void start() override;
  void update() override;

  // ---- buttons --------------------------------------------------------------------------------
  void plane0_click();
  void plane1_click();
  void plane2_click();
  void plane3_click();
  void plane4_click();
  void plane5_click();
  void plane6_click();
  void Next_player();
  void Previous_player();
  void buy_plane();
  void select_level_dialogue();
  void Show_ad_life_dialogue();
  void close_ad_life_dialogue();
  void reward_life();
  void reward_life_Bundle1();
  void reward_life_Bundle2();

  // ---- called by the classic menu -------------------------------------------------------------
  void plane_price_refresh();     // the price display of plane_number
  void active_plane_acessaries(); // plane_number's percentages onto the level panel
  // Leaving the store: an aircraft not owned is dropped for aircraft 0.
  void enable_plane_OnBack();

  // Adds `amount` to the lives balance and stores it; at 0 or below shows 0 and the lives dialog.
  void Update_Life(int amount);

  // Scheduled by name 0.5 s after an alert.
  void disable_Alert();

  int cashValue() const { return cash; }
  int healthValue() const { return health_val; }
  bool ownedAircraft(int p) const { return p >= 1 && p < kAircraft && owned_Plane[p] != 0; }

 private:
  void choose(int n);
  void selection(int p);  // shows p alone, with its price and bars
  void priceDisplay(int p);
  void accessoryBars(int p);
  void showAlert(const char* text);  // nullptr: the text as it is
  void showOnly(int p);
  void showObject(const aero::Ref<aero::Object>& ref, const char* field, bool shown);
  void writeLives(int value);
  void playClick();

  int cash = 0;
  int health_val = 30000;
  std::array<int, kAircraft> owned_Plane{};  // 1 = owned; entry 0 is never consulted
};
