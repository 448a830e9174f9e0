// The hangar: selecting, buying, the ownership badges and the preselection that a refused
// classic level leaves behind.
#include <string>

#include "menus_main/menu_fixture.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "shell/loadings.h"

namespace aero::test {
namespace {

// Builds the numbered names used for objects, methods and pref keys, so n_("plan", 3, "lock")
// gives "plan3lock".
std::string n_(const char* prefix, int n, const char* suffix = "") {
  return prefix + std::to_string(n) + suffix;
}

class Hangar : public MenuTest {
 protected:
  // ClassicMode opens the hangar and also stores 2 in ModeSelect, so a later Heli_StartBtn leads
  // to the classic level page.
  void openHangar() {
    startMenu();
    press("StartBtn");
    press("ClassicMode");
  }
  // Exactly aircraft n's model, card (and highlight) are shown.
  void expectDisplayed(int n, bool highlightToo) {
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(shown(n_("Heli", k)), k == n) << k;
      EXPECT_EQ(shown(n_("Heli", k, "_Specs")), k == n) << k;
      // Callers pass false after a preselection, because that changes the model and the card but
      // leaves the highlights as they were.
      if (highlightToo) {
        EXPECT_EQ(shown(n_("plan", k, "_GLow")), k == n) << k;
      }
    }
  }
};

TEST_F(Hangar, SelectingShowsTheAircraftAndItsOwnership) {
  openHangar();
  for (int n = 1; n <= 6; ++n) {
    for (int owned : {0, 1}) {
      SCOPED_TRACE(n_("aircraft ", n, owned ? " owned" : " not owned"));
      // No step() runs between this write and the checks below, so the badges and the buy button
      // seen there are the work of the press itself and not of the every-frame pass.
      Prefs::global().setInt(n_("Plan", n), owned);
      // Start from the opposite of what the selection must leave.
      const bool buyExpected = n > 1 && owned == 0;
      setShown("BuyBtn", !buyExpected);
      // Aircraft 1 has no lock or unlock badge in the scene, and asking obj() for "plan1lock"
      // would fail the test.
      if (n > 1) {
        setShown(n_("plan", n, "lock"), owned == 1);
        setShown(n_("plan", n, "unlock"), owned == 0);
      }
      press(n_("Airplane", n));
      // plane_number counts from 0 while the method and object names count from 1, so Airplane4
      // must leave 3.
      EXPECT_EQ(MenuManager::plane_number, n - 1);
      EXPECT_EQ(shown("BuyBtn"), buyExpected);
      if (n > 1) {
        EXPECT_EQ(shown(n_("plan", n, "lock")), owned == 0);
        EXPECT_EQ(shown(n_("plan", n, "unlock")), owned == 1);
      }
      expectDisplayed(n, true);
    }
  }
}

// One purchase attempt. When bought is false, cashAfter equals cash, because a refused purchase
// must not take anything.
struct BuyCase {
  int cash;
  int aircraft;  // the displayed one
  int cashAfter;
  bool bought;
};

TEST_F(Hangar, BuyingNeedsTheFullPrice) {
  // The rows fix most prices from both sides: aircraft 2 is refused at 5999 and leaves 0 at 6000,
  // so it costs 6000. For aircraft 4 the price follows from the change, 20000 - 7000 = 13000.
  // Aircraft 1 cannot be bought, so even 100000 stays untouched.
  const BuyCase cases[] = {
      {5999, 2, 5999, false},  {6000, 2, 0, true},      {8999, 3, 8999, false},   {9000, 3, 0, true},
      {20000, 4, 7000, true},  {19999, 5, 19999, false}, {20000, 5, 0, true},     {24999, 6, 24999, false},
      {30000, 6, 5000, true},  {100000, 1, 100000, false},
  };
  openHangar();
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(n_("aircraft ", c.aircraft, (" with " + std::to_string(c.cash)).c_str()));
    const std::string key = n_("Plan", c.aircraft);
    // Each row starts with the aircraft not owned, which keeps the rows independent of their
    // order.
    Prefs::global().setInt(key, 0);
    Prefs::global().setInt("p_Cash", c.cash);
    press(n_("Airplane", c.aircraft));
    // Stops whatever the selection may have played, so that clicked() below speaks for Buyplane
    // alone.
    clearClick();
    press("Buyplane");

    EXPECT_EQ(Prefs::global().getInt("p_Cash"), c.cashAfter);
    EXPECT_EQ(Prefs::global().getInt(key), c.bought ? 1 : 0);
    EXPECT_EQ(shown("BuyBtn"), c.aircraft > 1 && !c.bought);
    if (c.aircraft > 1) {
      EXPECT_EQ(shown(n_("plan", c.aircraft, "lock")), !c.bought);
      EXPECT_EQ(shown(n_("plan", c.aircraft, "unlock")), c.bought);
    }
    EXPECT_TRUE(clicked()) << "the click plays in every case";
    // The stored cash is checked right after the press, but the text on screen is compared only
    // once a frame has run.
    step();
    EXPECT_EQ(obj("cointext")->getComponent<Text>()->text, std::to_string(c.cashAfter));
  }
  // Accepts a missing key as well as a 0, since the row for aircraft 1 writes that 0 itself.
  EXPECT_FALSE(Prefs::global().hasKey("Plan1") && Prefs::global().getInt("Plan1") != 0);
}

// Two models are shown by hand, without an Airplane button, so the purchase has to go by what is
// displayed. The remaining 41000 is 50000 - 9000, the price of aircraft 3, and one press buys one
// aircraft only.
TEST_F(Hangar, BuyingTakesTheFirstDisplayedAircraft) {
  openHangar();
  Prefs::global().setInt("p_Cash", 50000);
  // Heli1 starts shown in the menu scene and comes before both others, so it must be hidden for
  // aircraft 3 to be the first.
  setShown("Heli1", false);
  setShown("Heli4", true);
  setShown("Heli3", true);
  press("Buyplane");
  EXPECT_EQ(Prefs::global().getInt("Plan3"), 1);
  EXPECT_EQ(Prefs::global().getInt("Plan4"), 0);
  EXPECT_EQ(Prefs::global().getInt("p_Cash"), 41000);
}

// The hangar is not opened here. shown() reads an object's own active flag, so the badges can be
// checked under the hidden HeliSelection.
TEST_F(Hangar, BadgesFollowOwnershipEveryFrame) {
  Prefs::global().setInt("Plan3", 1);
  startMenu();
  for (int n = 2; n <= 6; ++n) {
    EXPECT_EQ(shown(n_("plan", n, "lock")), n != 3) << n;
    EXPECT_EQ(shown(n_("plan", n, "unlock")), n == 3) << n;
  }
  Prefs::global().setInt("Plan5", 1);
  step();
  EXPECT_FALSE(shown("plan5lock"));
  EXPECT_TRUE(shown("plan5unlock"));
  // A key that no longer reads 1 leaves the badges as they are.
  Prefs::global().setInt("Plan5", 0);
  step();
  EXPECT_FALSE(shown("plan5lock"));
  EXPECT_TRUE(shown("plan5unlock"));
}

TEST_F(Hangar, RefusalPreselectsItsAircraftAtEveryLaterStart) {
  useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", menuScene()}, {"Level", R"({"objects": []})"}});
  const char* const alerts[] = {"plane1_Alert", "plane2_Alert", "plane3_Alert",
                                "plane4_Alert", "plane5_Alert", "plane6_Alert"};
  // Gives every alert a value other than 1, so that plane3_Alert, overwritten below, is the only
  // one that can preselect.
  for (const char* a : alerts) Prefs::global().setInt(a, -4);
  Prefs::global().setInt("plane3_Alert", 1);

  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(n_("visit ", visit));
    ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
    // Each load creates a new MenuManager, and press() sends to menu_, so the pointer has to be
    // fetched again on every visit.
    menu_ = find<MenuManager>();
    // plane_number is static and outlives the scene. On visits 2 and 3 it still holds the 4 left
    // by Airplane5 until the first step() changes it to 2.
    EXPECT_EQ(MenuManager::plane_number, visit == 1 ? 0 : 4) << "the preselection runs before the first frame";
    step();
    EXPECT_EQ(MenuManager::plane_number, 2);
    expectDisplayed(3, false);
    EXPECT_TRUE(shown("plan1_GLow")) << "the highlights keep their state";
    EXPECT_FALSE(shown("plan3_GLow"));
    EXPECT_TRUE(shown("BuyBtn")) << "aircraft 3 is not owned";

    // The player picks another aircraft before leaving; the next start still says 3.
    press("StartBtn");
    press("ClassicMode");
    press("Airplane5");
    EXPECT_EQ(MenuManager::plane_number, 4);
    ASSERT_TRUE(SceneManager::get().loadNow("Level"));
    step();
  }
}

TEST_F(Hangar, OnlyAnAlertOfExactlyOneCounts) {
  Prefs::global().setInt("plane2_Alert", 2);
  Prefs::global().setInt("plane4_Alert", -1);
  // Neither alert could lead to 5: aircraft 2 would give 1 and aircraft 4 would give 3. The value
  // also shows that a start without a preselection does not display aircraft plane_number, as
  // aircraft 1 stays on view.
  MenuManager::plane_number = 5;
  startMenu();
  EXPECT_EQ(MenuManager::plane_number, 5);
  expectDisplayed(1, true);
}

class Refusal : public Hangar {};

TEST_F(Refusal, AcknowledgedRefusalReturnsToTheHangarWithItsAircraft) {
  Prefs::global().setInt("plane3_Alert", 1);
  startMenu();
  press("StartBtn");
  press("ClassicMode");
  // The alert has already preselected aircraft 3 in the first frame. Moving away to aircraft 1
  // makes the return to 2 below the result of the acknowledgement.
  press("Airplane1");
  press("Heli_StartBtn");
  press("PlayLvlBtn");
  step();
  EXPECT_EQ(MenuManager::plane_number, 0);

  // This scene is built without the router, so the test raises the static flag itself. The menu
  // answers in its next frame and clears the flag, so one refusal is handled once.
  Loadings::Alert = true;
  step();
  EXPECT_FALSE(Loadings::Alert);
  EXPECT_TRUE(shown("HeliSelection"));
  EXPECT_TRUE(shown("HeliEnvoirment"));
  EXPECT_FALSE(shown("LevelSelectionPnl"));
  EXPECT_FALSE(shown("loading_pnl1"));
  EXPECT_EQ(MenuManager::plane_number, 2);
  expectDisplayed(3, false);
}

TEST_F(Refusal, ThroughTheRouterAndBack) {
  // Classic level 1 needs aircraft 2; the player flies aircraft 1.
  useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", menuScene({.router = true})},
             {"Levl5_Final", R"({"objects": []})"}});
  ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
  menu_ = find<MenuManager>();
  step();
  press("StartBtn");
  press("ClassicMode");
  press("Airplane1");
  press("Heli_StartBtn");
  press("Classic_Lvls", 1);
  press("PlayLvlBtn");
  // Gives the router in loading_pnl1 ten frames to reach its decision.
  step(10);
  ASSERT_TRUE(shown("Alertpnl_2")) << "the router refuses";
  EXPECT_EQ(Prefs::global().getInt("plane2_Alert"), 1);
  EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");

  // OkBtn is sent to loading_pnl1 directly because press() addresses the object of the
  // MenuManager, while the Loadings component sits on the panel.
  obj("loading_pnl1")->sendMessage("OkBtn", {}, true);
  step();
  EXPECT_FALSE(shown("loading_pnl1"));
  EXPECT_FALSE(shown("Alertpnl_2"));
  EXPECT_FALSE(shown("LevelSelectionPnl"));
  EXPECT_TRUE(shown("HeliSelection"));
  EXPECT_EQ(MenuManager::plane_number, 1) << "aircraft 2 preselected";
  expectDisplayed(2, false);

  // With aircraft 2 the same level starts.
  step(10);
  EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
  // Classic_Lvls is not pressed again: the level chosen before the refusal is still stored, and
  // only the aircraft has changed.
  press("Heli_StartBtn");
  press("PlayLvlBtn");
  step(10);
  EXPECT_EQ(SceneManager::get().activeName(), "Levl5_Final");
}

}  // namespace
}  // namespace aero::test
