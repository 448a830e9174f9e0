// The classic store: the balances it seeds and shows, choosing and stepping through the seven
// aircraft with their price and accessory bars, buying, leaving the store, the lives balance and
// its dialog, the store's own select-level button; and the menu object that flies to the chosen
// aircraft.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "classic/segal_mov.h"
#include "classic/store_manager.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "state/game_manager_state.h"
#include "support/harness.h"

// Stands in for the classic menu: records the level buttons the store presses.
class LevelButtonsProbe : public aero::Behaviour {
 public:
  // Each method appends its own name, so the list keeps both the order and the number of presses.
  // An empty list means that no level button was pressed.
  std::vector<std::string> pressed;
  void level1_Button() { pressed.push_back("level1_Button"); }
  void level2_Button() { pressed.push_back("level2_Button"); }
  void level3_Button() { pressed.push_back("level3_Button"); }
  void level4_Button() { pressed.push_back("level4_Button"); }
  void level5_Button() { pressed.push_back("level5_Button"); }
  void level6_Button() { pressed.push_back("level6_Button"); }
};

// Registering the methods makes them reachable by their names as strings, the way Store::call()
// reaches those of the store. The strings here must equal the names the methods record, because
// the select-level cases compare against those.
AERO_REGISTER(LevelButtonsProbe, Behaviour) {
  c.method("level1_Button", &LevelButtonsProbe::level1_Button)
      .method("level2_Button", &LevelButtonsProbe::level2_Button)
      .method("level3_Button", &LevelButtonsProbe::level3_Button)
      .method("level4_Button", &LevelButtonsProbe::level4_Button)
      .method("level5_Button", &LevelButtonsProbe::level5_Button)
      .method("level6_Button", &LevelButtonsProbe::level6_Button);
}

namespace aero::test {
namespace {

// Indexed by aircraft number. build() copies the row into the store, and the Buying test computes
// the remaining cash from the same row, so a purchase of aircraft 2 with 2000 must leave 2000 -
// 2000 = 0.
constexpr std::array<int, 7> kPrices = {0, 1000, 2000, 3000, 4000, 5000, 6000};

// Tests seed balances and ownership here before build(), and read back here what the store has
// written.
Prefs& prefs() { return Prefs::global(); }

// A test seeds preferences and static state, calls build(), steps one frame so that the store
// starts, then acts and checks. The raw pointers refer to objects of the engine and are valid only
// until eng().reset(). A test that runs several cases therefore has to go through fresh() and
// build() again for each of them.
class Store : public EngineTest {
 protected:
  // These statics outlive a single test, so each test sets them back before it begins. This runs
  // once per test and not once per table row, which is why the tables that depend on play or level
  // state assign it themselves in each case.
  void SetUp() override {
    EngineTest::SetUp();
    state::Menu_Manager::isPlay = false;
    state::Game_Manager::isLevel_Continue = false;
    state::Game_Manager::current_Level_unlocked = 1;
  }

  Object* shown(const std::string& name, Object* parent, bool active = true) {
    Object* o = make(name, parent);
    o->setActive(active);
    return o;
  }
  Text* label(const std::string& name, Object* parent) {
    return make(name, parent)->addComponent<Text>();
  }

  // A store scene; the store is created when it is built and starts at the next frame.
  void build(bool buyAll = false) {
    // The root stays inactive while the component is added and its fields are filled, so the store
    // does not wake with half of its references missing. Activating the root as the last step of
    // build() is what creates the store in the sense of the tests.
    root = make("StoreRoot");
    root->setActive(false);
    store = root->addComponent<Store_Manager>();
    store->buy_All_plane = buyAll;
    for (int i = 0; i < 7; ++i) {
      planes.push_back(shown("plane" + std::to_string(i), root, false));  // the start shows one
      store->players.push_back(planes.back());
    }
    store->prices_Val.assign(kPrices.begin(), kPrices.end());
    store->plane_Price = price = label("Price", root);
    store->owned = ownedMark = shown("Owned", root);
    store->price_container = priceBox = shown("PriceBox", root);
    store->select_to_level = selectBtn = shown("SelectToLevel", root);
    for (int i = 0; i < 4; ++i) {
      Object* bar = make("bar" + std::to_string(i), root);
      sliders.push_back(bar->addComponent<Slider>());
      // The expected bar values go up to 100, as for the first bar of aircraft 6, so the slider's
      // range has to reach that far.
      sliders.back()->maxValue = 100;
      store->Accessories_slider.push_back(bar);
      percents.push_back(label("percent" + std::to_string(i), root));
      // The store is given the object that carries the label, while the fixture keeps the Text
      // component itself so that tests can read the string directly.
      store->Accessories_percent.push_back(percents.back()->object());
      levelPercents.push_back(label("levelPercent" + std::to_string(i), root));
      store->level_Accessories_percent.push_back(levelPercents.back()->object());
    }
    for (int i = 0; i < 3; ++i) {
      cash.push_back(label("cash" + std::to_string(i), root));
      store->cash_Menu.push_back(cash.back());
    }
    // Pairs each life label field of the store with an object name. The pointer to member lets one
    // loop body create the label, remember it in lives and assign it to the right field.
    for (auto [field, name] : {std::pair{&Store_Manager::life_cash_menu, "lifeMenu"},
                               std::pair{&Store_Manager::life_cash_Store, "lifeStore"},
                               std::pair{&Store_Manager::life_cash_Levels, "lifeLevels"}}) {
      lives.push_back(label(name, root));
      store->*field = lives.back();
    }
    store->ad_life_dialogue = dialog = shown("LivesDialog", root);
    store->alert_cash = alert = shown("Alert", root);
    // The text is a child of the alert, so hiding the alert hides its message as well. The store
    // receives the text's object, and the tests set and read its wording through alertText.
    alertText = label("AlertText", alert);
    store->cash_not_enough = alertText->object();
    store->next = nextBtn = shown("Next", root);
    store->previous = prevBtn = shown("Previous", root);
    store->store_dialogue = storePanel = shown("StorePanel", root);
    // The store panel starts shown and the level panel hidden, so opening the level selection has
    // to change both of them to pass its test.
    store->level = levelPanel = shown("LevelPanel", root, false);
    root->setActive(true);
  }

  // An empty engine and store for the next case of a table.
  void fresh() {
    // The engine goes first, which leaves the fixture's pointers stale. The vectors must then be
    // emptied because build() appends: without that, planes[0] to planes[6] would still be the
    // previous case's objects. The single pointers need no clearing, as build() overwrites them.
    eng().reset();
    prefs().reset();
    planes.clear(), sliders.clear(), percents.clear(), levelPercents.clear(), cash.clear(), lives.clear();
  }

  // Finds the method by name and invokes it without arguments, so a test also proves that the name
  // is registered. A failed ASSERT ends this helper but not the test that called it, so later
  // expectations still run and may fail as a consequence.
  void call(const std::string& method) {
    const MethodInfo* m = store->classInfo().findMethod(method);
    ASSERT_NE(m, nullptr) << method;
    m->invoke(*store, {});
  }

  // Gives the index of the one active aircraft, -1 when none is active and -2 when several are.
  // Comparing the result with a number therefore also checks that the other six are hidden.
  int onlyShownPlane() const {
    int found = -1;
    for (int i = 0; i < 7; ++i)
      if (planes[i]->activeSelf()) {
        if (found != -1) return -2;  // more than one
        found = i;
      }
    return found;
  }
  std::vector<float> barValues() const {
    std::vector<float> out;
    for (Slider* s : sliders) out.push_back(s->value());
    return out;
  }
  std::vector<std::string> texts(const std::vector<Text*>& labels) const {
    std::vector<std::string> out;
    for (Text* t : labels) out.push_back(t->text);
    return out;
  }
  // The expected texts for the three cash labels or the three life labels when they agree.
  static std::vector<std::string> thrice(const std::string& s) { return {s, s, s}; }

  Object* root = nullptr;
  Store_Manager* store = nullptr;
  std::vector<Object*> planes;
  Text *price = nullptr, *alertText = nullptr;
  Object *ownedMark = nullptr, *priceBox = nullptr, *selectBtn = nullptr, *dialog = nullptr;
  Object *alert = nullptr, *nextBtn = nullptr, *prevBtn = nullptr;
  Object *storePanel = nullptr, *levelPanel = nullptr;
  std::vector<Slider*> sliders;
  std::vector<Text*> percents, levelPercents, cash, lives;
};

// ---- creation and the first frame ---------------------------------------------------------------

TEST_F(Store, NewPlayerStartsWith50000CashAnd30000LivesOnAircraft0) {
  Store_Manager::plane_number = 4;  // left over from an earlier store
  build();
  EXPECT_EQ(Store_Manager::instance.get(), store);
  EXPECT_EQ(Store_Manager::plane_number, 0);
  EXPECT_EQ(prefs().getInt("p_Cash"), 50000);
  EXPECT_EQ(prefs().getInt("health_Index"), 30000);
  // The stored time depends on the clock, so only its presence can be checked.
  EXPECT_FALSE(prefs().getString("lastTime").empty());
  // The keys must be absent and not merely 0. getInt() could not tell the two apart, since a
  // missing key also reads as 0.
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(prefs().hasKey("plane_" + std::to_string(n)));
  step();
  EXPECT_EQ(texts(cash), thrice("50000"));
  EXPECT_EQ(texts(lives), thrice("30000"));
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(alert->activeSelf());
  EXPECT_EQ(onlyShownPlane(), 0);
  EXPECT_FALSE(prevBtn->activeSelf());
  EXPECT_TRUE(nextBtn->activeSelf());
  EXPECT_EQ(barValues(), (std::vector<float>{50, 30, 40, 55}));
  EXPECT_EQ(texts(percents), (std::vector<std::string>{"50 %", "30 %", "40 %", "55 %"}));
  EXPECT_EQ(price->text, "0");
  EXPECT_TRUE(ownedMark->activeSelf());
  EXPECT_FALSE(priceBox->activeSelf());
  EXPECT_FALSE(selectBtn->activeSelf()) << "not opened for playing";
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Store, StoredBalancesAndDateAreKept) {
  // Seeded before build() because the defaults are filled in when the store is created. The values
  // differ from 50000 and 30000, so a store that overwrote existing entries would be noticed.
  prefs().setInt("p_Cash", 1234);
  prefs().setInt("health_Index", 20000);
  prefs().setString("lastTime", "01/02/2020 10:00:00");
  build();
  step();
  EXPECT_EQ(prefs().getInt("p_Cash"), 1234);
  EXPECT_EQ(prefs().getInt("health_Index"), 20000);
  EXPECT_EQ(prefs().getString("lastTime"), "01/02/2020 10:00:00");
  EXPECT_EQ(texts(cash), thrice("1234"));
  EXPECT_EQ(texts(lives), thrice("20000"));
}

TEST_F(Store, BuyAllMarksAircraft1To4Owned) {
  build(true);
  // No frame is stepped, so the marking has to happen at creation already. Aircraft 5 and 6 must
  // stay at 0 even though the option is on.
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(prefs().getInt("plane_" + std::to_string(n)), n <= 4 ? 1 : 0);
    EXPECT_EQ(store->ownedAircraft(n), n <= 4);
  }
}

TEST_F(Store, CashChangedElsewhereShowsInTheNextFrame) {
  build();
  step();
  // Written straight to the preferences, past the store, so the new amount can reach cashValue()
  // and the labels only through the work of the next frame.
  prefs().setInt("p_Cash", 777);
  step();
  EXPECT_EQ(store->cashValue(), 777);
  EXPECT_EQ(texts(cash), thrice("777"));
  // One label already right is enough: the others are left as they are.
  cash[0]->text = "999";
  // With 777 already in the second label, the wrong 999 in the first one is expected to survive
  // the frame.
  cash[1]->text = "777";
  step();
  EXPECT_EQ(texts(cash), (std::vector<std::string>{"999", "777", "777"}));
}

// ---- choosing -----------------------------------------------------------------------------------

TEST_F(Store, EachButtonShowsItsAircraftAloneWithItsBars) {
  // One row per aircraft and one column per bar, so bars[2][1] = 60 is the second bar of aircraft
  // 2 and its label must read "60 %".
  const std::array<std::array<float, 4>, 7> bars = {{{50, 30, 40, 55},
                                                     {60, 40, 60, 60},
                                                     {65, 60, 70, 50},
                                                     {80, 50, 80, 80},
                                                     {85, 60, 80, 70},
                                                     {90, 85, 90, 80},
                                                     {100, 85, 95, 85}}};
  build();
  step();
  // The order is mixed so that the choice jumps up and down the row and also returns to aircraft
  // 0. A button that relied on its neighbour being shown before would leave two aircraft visible.
  for (int n : {3, 6, 0, 5, 1, 4, 2}) {
    SCOPED_TRACE(n);
    call("plane" + std::to_string(n) + "_click");
    EXPECT_EQ(Store_Manager::plane_number, n);
    EXPECT_EQ(onlyShownPlane(), n);
    EXPECT_EQ(barValues(), std::vector<float>(bars[n].begin(), bars[n].end()));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(percents[i]->text, std::to_string(static_cast<int>(bars[n][i])) + " %");
    // The level page has percentage labels of its own. After this call they must repeat the texts
    // that the store page shows for the chosen aircraft.
    store->active_plane_acessaries();
    EXPECT_EQ(texts(levelPercents), texts(percents));
  }
}

TEST_F(Store, PriceDisplayByOwnershipAndPlay) {
  struct Case {
    int plane;
    bool owned;
    bool isPlay;
    const char* priceText;  // nullptr: unchanged
    bool ownedShown, priceShown, selectShown;
  };
  const Case cases[] = {
      {0, true, false, "0", true, false, false},
      {0, true, true, "0", true, false, true},
      {2, true, false, nullptr, true, false, false},
      {2, true, true, nullptr, true, false, true},
      {2, false, true, "2000", false, true, false},
      {6, false, false, "6000", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " owned " << c.owned << " play " << c.isPlay);
    fresh();
    // Ownership is seeded as the key "plane_N" with value 1. Aircraft 0 is owned without a key, so
    // none is written for it.
    if (c.owned && c.plane > 0) prefs().setInt("plane_" + std::to_string(c.plane), 1);
    state::Menu_Manager::isPlay = c.isPlay;
    build();
    step();
    // A marker that reveals whether the click writes the price at all. Choosing the owned aircraft
    // 2 must leave "before" in place, while aircraft 0 writes "0" and an aircraft not owned writes
    // its price.
    price->text = "before";
    call("plane" + std::to_string(c.plane) + "_click");
    EXPECT_EQ(price->text, c.priceText ? c.priceText : "before");
    EXPECT_EQ(ownedMark->activeSelf(), c.ownedShown);
    EXPECT_EQ(priceBox->activeSelf(), c.priceShown);
    EXPECT_EQ(selectBtn->activeSelf(), c.selectShown);
  }
}

TEST_F(Store, NextAndPreviousStepThroughTheRowAndHideAtItsEnds) {
  build();
  step();
  for (int n = 1; n <= 6; ++n) {
    store->Next_player();
    // The arrows are checked after a frame has passed. On reaching aircraft 6 the condition n < 6
    // turns false and the next button must be gone, while the previous button shows from aircraft
    // 1 on.
    step();
    SCOPED_TRACE(n);
    EXPECT_EQ(Store_Manager::plane_number, n);
    EXPECT_EQ(onlyShownPlane(), n);
    EXPECT_TRUE(prevBtn->activeSelf());
    EXPECT_EQ(nextBtn->activeSelf(), n < 6);
  }
  EXPECT_EQ(barValues(), (std::vector<float>{100, 85, 95, 85}));
  // Past the end (a hidden button): the choice stays.
  store->Next_player();
  EXPECT_EQ(Store_Manager::plane_number, 6);
  EXPECT_EQ(onlyShownPlane(), 6);
  for (int n = 5; n >= 0; --n) {
    store->Previous_player();
    step();
    SCOPED_TRACE(n);
    EXPECT_EQ(Store_Manager::plane_number, n);
    EXPECT_EQ(onlyShownPlane(), n);
    EXPECT_TRUE(nextBtn->activeSelf());
    EXPECT_EQ(prevBtn->activeSelf(), n > 0);
  }
  store->Previous_player();
  EXPECT_EQ(Store_Manager::plane_number, 0);
  EXPECT_EQ(onlyShownPlane(), 0);
}

// ---- buying -------------------------------------------------------------------------------------

TEST_F(Store, Buying) {
  // The rows for aircraft 5 fix the order of the checks: 4999 is below its price of 5000 and gives
  // the cash message, while 50000 would pay for it and still gives the coming-soon message. Cash
  // is thus judged before availability.
  struct Case {
    int plane;
    int cashBefore;
    bool bought;
    const char* alertText;  // nullptr: no alert
  };
  const Case cases[] = {
      {2, 2000, true, nullptr},    // exactly its price: 0 left
      {1, 50000, true, nullptr},
      {4, 3999, false, "Not Enough Cash !"},
      {5, 50000, false, "Coming Soon...!"},
      {5, 4999, false, "Not Enough Cash !"},
      {6, 6000, false, "Coming Soon...!"},
      {6, 10, false, "earlier text"},  // aircraft 6 leaves the text as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " with " << c.cashBefore);
    fresh();
    prefs().setInt("p_Cash", c.cashBefore);
    state::Menu_Manager::isPlay = true;
    build();
    step();
    // Replaces the alert's wording after the start, so that a refusal which shows the alert
    // without writing a text can be told from one that writes a message.
    alertText->text = "earlier text";
    call("plane" + std::to_string(c.plane) + "_click");
    call("buy_plane");
    const std::string key = "plane_" + std::to_string(c.plane);
    if (c.bought) {
      EXPECT_EQ(prefs().getInt("p_Cash"), c.cashBefore - kPrices[c.plane]);
      // The store's own balance must follow the purchase at once. The label is checked further
      // down after another frame, because the texts are brought up to date there.
      EXPECT_EQ(store->cashValue(), c.cashBefore - kPrices[c.plane]);
      EXPECT_EQ(prefs().getInt(key), 1);
      EXPECT_TRUE(store->ownedAircraft(c.plane));
      EXPECT_TRUE(ownedMark->activeSelf());
      EXPECT_TRUE(selectBtn->activeSelf());
      EXPECT_FALSE(priceBox->activeSelf());
      EXPECT_FALSE(alert->activeSelf());
      step();
      EXPECT_EQ(cash[0]->text, std::to_string(c.cashBefore - kPrices[c.plane]));
      continue;
    }
    EXPECT_EQ(prefs().getInt("p_Cash"), c.cashBefore);
    // A refused purchase must not create the key, not even with value 0.
    EXPECT_FALSE(prefs().hasKey(key));
    EXPECT_FALSE(store->ownedAircraft(c.plane));
    EXPECT_FALSE(ownedMark->activeSelf());
    EXPECT_TRUE(priceBox->activeSelf());
    EXPECT_TRUE(alert->activeSelf());
    EXPECT_EQ(alertText->text, c.alertText);
    // The alert goes after 0.5 s of game time with its text back to the cash message.
    step(20, 0.02);
    EXPECT_TRUE(alert->activeSelf());
    // The first 20 steps make 0.4 s, still inside the half second. These 6 bring the total to 0.52
    // s, just past it, so the two checks enclose the moment at which the alert disappears.
    step(6, 0.02);
    EXPECT_FALSE(alert->activeSelf());
    EXPECT_EQ(alertText->text, "Not Enough Cash !");
  }
}

TEST_F(Store, BuyingAircraft0DoesNothing) {
  build();
  step();
  // Aircraft 0 is the choice after the start and already owned, so the purchase must neither
  // change the cash nor raise the alert.
  call("buy_plane");
  EXPECT_EQ(prefs().getInt("p_Cash"), 50000);
  EXPECT_FALSE(alert->activeSelf());
}

// ---- leaving ------------------------------------------------------------------------------------

TEST_F(Store, LeavingDropsAnAircraftNotOwned) {
  struct Case {
    int plane;
    bool owned;
    int after;
  };
  // Aircraft 3 is tried with and without ownership: without it the choice falls back to 0, with it
  // the choice stays at 3. Aircraft 0 is already the fallback and must remain chosen.
  for (const Case& c : {Case{3, false, 0}, Case{3, true, 3}, Case{6, false, 0}, Case{0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " owned " << c.owned);
    fresh();
    if (c.owned && c.plane > 0) prefs().setInt("plane_" + std::to_string(c.plane), 1);
    build();
    step();
    call("plane" + std::to_string(c.plane) + "_click");
    store->enable_plane_OnBack();
    EXPECT_EQ(Store_Manager::plane_number, c.after);
    EXPECT_EQ(onlyShownPlane(), c.after);
  }
}

// ---- lives --------------------------------------------------------------------------------------

TEST_F(Store, LowLivesAtStartShowZeroAndTheDialogAndARewardCountsFromZero) {
  // 9999 is shown as 0 but stays stored as it is. The reward of 10000 then starts from the shown
  // zero, so the result is 10000 and not 9999 + 10000 = 19999.
  prefs().setInt("health_Index", 9999);
  build();
  step();
  EXPECT_EQ(texts(lives), thrice("0"));
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_EQ(prefs().getInt("health_Index"), 9999);
  call("reward_life");
  EXPECT_EQ(prefs().getInt("health_Index"), 10000);
  EXPECT_EQ(texts(lives), thrice("10000"));
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(Store, LivesChanges) {
  // Each case begins with empty preferences and so with the default of 30000 lives. The first
  // bundle must give 30000 + 50000 = 80000 and the second 30000 + 100000 = 130000. An amount of
  // -30000 ends exactly at 0, which already opens the dialog.
  struct Case {
    const char* how;  // an operation, or "" for Update_Life(amount)
    int amount;
    int stored;
    const char* shown;
    bool dialogShown;
  };
  const Case cases[] = {
      {"reward_life", 0, 40000, "40000", false},
      {"reward_life_Bundle1", 0, 80000, "80000", false},
      {"reward_life_Bundle2", 0, 130000, "130000", false},
      {"", -10000, 20000, "20000", false},
      {"", -30000, 0, "0", true},
      {"", -40000, -10000, "0", true},  // the store keeps the sum, the labels say 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.how << " " << c.amount);
    fresh();
    build();
    step();
    if (*c.how)
      call(c.how);
    else
      store->Update_Life(c.amount);
    EXPECT_EQ(prefs().getInt("health_Index"), c.stored);
    EXPECT_EQ(texts(lives), thrice(c.shown));
    EXPECT_EQ(dialog->activeSelf(), c.dialogShown);
  }
}

TEST_F(Store, ABalanceBelowZeroCountsOnFromZero) {
  build();
  step();
  // The stored sum becomes 30000 - 40000 = -10000 while healthValue() reports 0. The following
  // 15000 counts from that 0, so 15000 is stored and not 5000.
  store->Update_Life(-40000);
  EXPECT_EQ(store->healthValue(), 0);
  store->Update_Life(15000);
  EXPECT_EQ(prefs().getInt("health_Index"), 15000);
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(Store, LivesDialogButtons) {
  build();
  step();
  call("Show_ad_life_dialogue");
  EXPECT_TRUE(dialog->activeSelf());
  call("close_ad_life_dialogue");
  EXPECT_FALSE(dialog->activeSelf());
  // Opening and closing the dialog must not cost or grant lives.
  EXPECT_EQ(prefs().getInt("health_Index"), 30000);
}

// ---- the store's select-level button ------------------------------------------------------------

TEST_F(Store, SelectLevelOpensTheLevelPanelAndPressesTheLevelButton) {
  // Without the continue flag level 1 is pressed even though 5 levels are unlocked. With it the
  // number of the unlocked level picks the button from 2 to 6, and the values 1 and 7 on either
  // side press nothing.
  struct Case {
    bool isContinue;
    int unlocked;
    std::optional<std::string> button;
  };
  const Case cases[] = {
      {false, 5, "level1_Button"}, {true, 2, "level2_Button"}, {true, 3, "level3_Button"},
      {true, 4, "level4_Button"},  {true, 5, "level5_Button"}, {true, 6, "level6_Button"},
      {true, 1, std::nullopt},     {true, 7, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "continue " << c.isContinue << " level " << c.unlocked);
    fresh();
    // Made after fresh(), which would remove it. The probes on the menu and on its child keep
    // separate lists, so each case can check that the press arrived at both.
    Object* menu = make("Main_Menu");
    auto* own = menu->addComponent<LevelButtonsProbe>();
    auto* child = make("LevelPage", menu)->addComponent<LevelButtonsProbe>();
    build();
    step();
    call("plane2_click");
    // Set after the store has started, so the press has to use the values of the moment and not
    // ones remembered from creation.
    state::Game_Manager::isLevel_Continue = c.isContinue;
    state::Game_Manager::current_Level_unlocked = c.unlocked;
    call("select_level_dialogue");
    EXPECT_FALSE(storePanel->activeSelf());
    EXPECT_TRUE(levelPanel->activeSelf());
    EXPECT_EQ(texts(levelPercents), (std::vector<std::string>{"65 %", "60 %", "70 %", "50 %"}));
    const std::vector<std::string> expected =
        c.button ? std::vector<std::string>{*c.button} : std::vector<std::string>{};
    EXPECT_EQ(own->pressed, expected);
    EXPECT_EQ(child->pressed, expected) << "broadcast to the children too";
  }
}

// The orbit camera of the menu reads the choice by name.
TEST_F(Store, TheChoiceIsReadableThroughTheRegistry) {
  build();
  step();
  call("plane5_click");
  const StaticInfo* number = Registry::get().find("Store_Manager")->findStatic("plane_number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->get(), Json(5));
  // The same choice has to be readable under the state namespace too, so the two names must agree
  // after a click.
  EXPECT_EQ(state::Store_Manager::plane_number, 5);
}

// ---- segal_mov ------------------------------------------------------------------------------------

class SegalMov : public EngineTest {
 protected:
  // Lives and choice are set before the object is activated, and no store is needed because the
  // static is written directly. Target i stands at (10 * i, 0, 10), so aircraft 2 is at (20, 0,
  // 10), while the flyer itself starts at the origin.
  segal_mov* flyer(int lives, int chosen) {
    prefs().setInt("health_Index", lives);
    Store_Manager::plane_number = chosen;
    Object* o = make("Segal");
    o->setActive(false);
    auto* s = o->addComponent<segal_mov>();
    for (int i = 0; i < 7; ++i) {
      Object* t = make("target" + std::to_string(i));
      t->transform()->setPosition({static_cast<float>(i) * 10, 0, 10});
      s->target_obj.push_back(t->transform());
    }
    o->setActive(true);
    return s;
  }
};

TEST_F(SegalMov, FliesToTheChosenAircraftAt5UnitsPerSecondWithoutOvershooting) {
  segal_mov* s = flyer(100, 0);
  Transform* t = s->transform();
  step(1, 0.1);  // 0.5 units towards (0, 0, 10)
  EXPECT_NEAR(t->position().z, 0.5f, 1e-4f);
  EXPECT_NEAR(t->position().x, 0.0f, 1e-4f);
  // Together with the first step this is 3.1 s, enough for 15.5 units at full speed, while the
  // target is 10 away. Ending at 10 shows that the last move is cut to the remaining distance, and
  // the further steps show that it then rests.
  step(30, 0.1);
  EXPECT_NEAR(t->position().z, 10.0f, 1e-4f);
  step(5, 0.1);
  EXPECT_NEAR(t->position().z, 10.0f, 1e-4f);
}

TEST_F(SegalMov, TargetFollowsTheStoreChoiceAndStaysWithoutLives) {
  // One life is enough to fly. The way to (20, 0, 10) is about 22.4 units, or 4.5 s at 5 units per
  // second, so the 20 s stepped here leave ample time.
  segal_mov* moving = flyer(1, 2);
  step(200, 0.1);
  EXPECT_NEAR(moving->transform()->position().x, 20.0f, 1e-3f);
  eng().reset();
  // The same choice with no lives: the position must still be exactly the origin after 2 s, so it
  // is compared without a tolerance.
  segal_mov* grounded = flyer(0, 2);
  step(20, 0.1);
  EXPECT_EQ(grounded->transform()->position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace aero::test
