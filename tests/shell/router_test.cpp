// The loading router: its whole mode-and-level map, classic refusals, finished modes, the bar
// across showings, the interstitial two seconds after each showing and the OK button.
#include <climits>
#include <set>

#include "menus/menu_manager.h"
#include "platform/ads/recording_ads.h"
#include "platform/ui/graphic.h"
#include "shell/loadings.h"
#include "state/manifest.h"
#include "shell/shell_fixture.h"

namespace aero::test {
namespace {

// Stands in for the main menu's reaction to an acknowledged refusal: hides the router panel
// and clears the flag. Created after the router, so it updates after it in the same frame.
class ShellTestMenuStub : public Behaviour {
 public:
  Ref<Object> routerPanel;
  void update() override {
    if (!Loadings::Alert) return;
    routerPanel->setActive(false);
    Loadings::Alert = false;
  }
};

}  // namespace
}  // namespace aero::test
using aero::test::ShellTestMenuStub;
AERO_REGISTER(ShellTestMenuStub, Behaviour) {}

namespace aero::test {
namespace {

const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "loading_pnl1", "active": false,
     "components": [{"class": "Loadings", "loadingbar": "Canvas/loading_pnl1/Bar", "speed": 6000,
                     "Alertpnl_1": "Canvas/Alertpnl_1", "Alertpnl_2": "Canvas/Alertpnl_2",
                     "Alertpnl_3": "Canvas/Alertpnl_3", "Alertpnl_4": "Canvas/Alertpnl_4",
                     "Alertpnl_5": "Canvas/Alertpnl_5", "Alertpnl_6": "Canvas/Alertpnl_6"}],
     "children": [{"name": "Bar", "components": [{"class": "Image", "fillAmount": 1}]}]},
    {"name": "Alertpnl_1", "active": false}, {"name": "Alertpnl_2", "active": false},
    {"name": "Alertpnl_3", "active": false}, {"name": "Alertpnl_4", "active": false},
    {"name": "Alertpnl_5", "active": false}, {"name": "Alertpnl_6", "active": false}]}]})";

struct ClassicRow {
  int level;
  const char* scene;
  int required;  // plane_number
};
const ClassicRow kClassic[] = {
    {1, "Levl5_Final", 1},   {2, "Levl1_Final", 0},   {3, "Levl10_Final", 2},  {4, "Levl2_Final", 0},
    {5, "Levl11_Final", 2},  {6, "Levl6_Final", 1},   {7, "Levl7_Final", 1},   {8, "Levl8_Final", 1},
    {9, "Levl9_Final", 2},   {10, "Levl3_Final", 0},  {11, "Levl4_Final", 0},  {12, "Levl12_Final", 3},
    {13, "Levl13_Final", 3}, {14, "Levl14_Final", 3}, {15, "Levl15_Final", 3},
};
const char* kRescue[] = {"Level1_Rescue_New", "Level2_Rescue_New",  "Level3_Rescue_New", "Level4_Rescue_New",
                         "Level5_Rescue_New", "Level10_Rescue_New", "Level7_Rescue_New", "Level9_Rescue_New",
                         "Level8_Rescue_New", "Level6_Rescue_New"};

struct Case {
  int mode;
  const char* key;  // nullptr: no level key written
  int level;
  std::string expected;  // "" = nothing requested
};

// Every mode and level with the scene the router must end up in.
std::vector<Case> routeCases() {
  std::vector<Case> out;
  for (int n = 1; n <= 10; ++n) out.push_back({1, "T_NewLevels", n, "Level" + std::to_string(n) + "NewMode"});
  for (int n = 1; n <= 10; ++n) out.push_back({3, "R_NewLevels", n, kRescue[n - 1]});
  for (int n = 1; n <= 8; ++n) out.push_back({6, "M_NewLevels", n, "Level" + std::to_string(n) + "_Classic_New"});
  struct Whole {
    int mode;
    const char* key;
    const char* scene;
    int count;
  } whole[] = {{4, "TC_NewLevels", "TowChainMode", 15},
               {8, "TC_Light_NewLevels", "TowChainMode_Night", 15},
               {9, "AJ_NewLevels", "CarEscapeGamePlay", 15},
               {5, "AS_NewLevels", "AirPlaneStuntMode", 10}};
  for (const Whole& w : whole) {
    // The scene holds every level; only the count bounds it, not the floor.
    for (int n : {-2, 0, 1, w.count / 2, w.count}) out.push_back({w.mode, w.key, n, w.scene});
    // Finished: back to the menu (for the stunt mode the later request wins over its scene).
    for (int n : {w.count + 1, w.count + 2}) out.push_back({w.mode, w.key, n, "MainMenu"});
  }
  // Finished flight modes.
  out.push_back({2, "NewLevels", 16, "MainMenu"});
  out.push_back({2, "NewLevels", 40, "MainMenu"});
  out.push_back({1, "T_NewLevels", 11, "MainMenu"});
  out.push_back({3, "R_NewLevels", 11, "MainMenu"});
  out.push_back({6, "M_NewLevels", 9, "MainMenu"});
  out.push_back({6, "M_NewLevels", 12, "MainMenu"});
  // Keys that name no level: nothing at all.
  for (int n : {0, -1}) {
    out.push_back({1, "T_NewLevels", n, ""});
    out.push_back({3, "R_NewLevels", n, ""});
    out.push_back({6, "M_NewLevels", n, ""});
    out.push_back({2, "NewLevels", n, ""});
  }
  // No mode stored, or a number that is no mode, whatever the keys hold.
  for (int m : {0, 7, 10, -1}) out.push_back({m, nullptr, 0, ""});
  // Another mode's key does not count.
  out.push_back({1, "M_NewLevels", 3, ""});
  return out;
}

class Router : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::set<std::string> names;
    for (const Case& c : routeCases())
      if (!c.expected.empty()) names.insert(c.expected);
    for (const ClassicRow& r : kClassic) names.insert(r.scene);
    std::vector<std::pair<std::string, std::string>> list = {{"Boot", markerScene("Boot")}, {"MainMenu", kMenuScene}};
    for (const std::string& n : names)
      if (n != "MainMenu") list.push_back({n, markerScene(n)});
    start(list, "MainMenu");
  }

  Object* panel() { return object("Canvas/loading_pnl1"); }
  Loadings* router() { return panel()->getComponent<Loadings>(); }
  Object* alertPanel(int aircraft) { return object("Canvas/Alertpnl_" + std::to_string(aircraft)); }
  float fill() { return object("Canvas/loading_pnl1/Bar")->getComponent<Image>()->fillAmount; }

  // A fresh menu with `mode` and the level key stored and `plane` selected; shows the router.
  void showRouter(int mode, const char* key, int level, int plane) {
    prefs().deleteAll();
    ASSERT_TRUE(scenes().loadNow("MainMenu"));
    if (mode != 0) prefs().setInt("ModeSelect", mode);
    if (key) prefs().setInt(key, level);
    MenuManager::plane_number = plane;
    loadsBefore = scenes().loadCount();
    panel()->setActive(true);
  }
  // The scene that became active, "" when none loaded.
  std::string loaded() { return scenes().loadCount() == loadsBefore ? "" : scenes().activeName(); }
  int loadsBefore = 0;
};

TEST_F(Router, EveryModeAndLevelEndsInItsScene) {
  for (const Case& c : routeCases()) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + (c.key ? c.key : "-") + " = " + std::to_string(c.level));
    showRouter(c.mode, c.key, c.level, 0);
    step(4);  // one frame fills the bar, then it routes
    EXPECT_EQ(loaded(), c.expected);
    EXPECT_LE(scenes().loadCount() - loadsBefore, 1);
  }
  EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

// With only the menu in the build list, any other request would be reported as a scene the
// list lacks: a finished mode asks for "MainMenu" alone, except the stunt mode, whose scene is
// asked for first and loses to the later "MainMenu".
TEST_F(Router, FinishedModesAskForTheMenuAlone) {
  start({{"Boot", markerScene("Boot")}, {"MainMenu", kMenuScene}}, "MainMenu");
  struct Row {
    int mode;
    const char* key;
    int level;
    const char* alsoAsked;  // nullptr: nothing but the menu
  } rows[] = {{2, "NewLevels", 16, nullptr},   {1, "T_NewLevels", 11, nullptr},
              {3, "R_NewLevels", 11, nullptr}, {6, "M_NewLevels", 9, nullptr},
              {4, "TC_NewLevels", 16, nullptr}, {8, "TC_Light_NewLevels", 16, nullptr},
              {9, "AJ_NewLevels", 16, nullptr}, {5, "AS_NewLevels", 11, "AirPlaneStuntMode"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    clearLoggedErrors();
    showRouter(r.mode, r.key, r.level, 0);
    step(2);
    EXPECT_EQ(loaded(), "MainMenu");
    if (!r.alsoAsked) {
      EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
    } else {
      ASSERT_EQ(loggedErrors().size(), 1u);
      EXPECT_NE(loggedErrors()[0].find(r.alsoAsked), std::string::npos) << loggedErrors()[0];
    }
  }
}

TEST_F(Router, NothingRoutesBeforeTheBarIsFull) {
  showRouter(1, "T_NewLevels", 1, 0);
  router()->speed = 50;
  step(119);  // 99.2
  EXPECT_EQ(loaded(), "");
  step(2);
  EXPECT_EQ(loaded(), "Level1NewMode");
}

TEST_F(Router, ClassicLevelsLoadOnlyWithTheirAircraft) {
  for (const ClassicRow& row : kClassic) {
    for (int plane = 0; plane < 6; ++plane) {
      SCOPED_TRACE("classic level " + std::to_string(row.level) + " with plane_number " + std::to_string(plane));
      showRouter(2, "NewLevels", row.level, plane);
      step(4);
      if (plane == row.required) {
        EXPECT_EQ(loaded(), row.scene);
        continue;
      }
      EXPECT_EQ(loaded(), "");
      for (int a = 1; a <= 6; ++a) EXPECT_EQ(alertPanel(a)->activeSelf(), a == row.required + 1) << "panel " << a;
      EXPECT_EQ(prefs().getInt("plane" + std::to_string(row.required + 1) + "_Alert"), 1);
    }
  }
}

TEST_F(Router, ARefusalRepeatsEveryFrameWhileTheBarStaysFull) {
  struct Row {
    int level, plane, aircraftNeeded;
  } rows[] = {{1, 0, 2}, {2, 4, 1}, {9, 5, 3}, {12, 1, 4}, {5, 6, 3}, {5, -1, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level) + " plane_number " + std::to_string(r.plane));
    showRouter(2, "NewLevels", r.level, r.plane);
    for (int a = 1; a <= 6; ++a) prefs().setInt("plane" + std::to_string(a) + "_Alert", 3);
    step(1);  // fills
    for (int frame = 1; frame <= 5; ++frame) {
      step(1);
      for (int a = 1; a <= 6; ++a)
        EXPECT_EQ(prefs().getInt("plane" + std::to_string(a) + "_Alert"), a == r.aircraftNeeded ? 1 : 3 - frame)
            << "aircraft " << a << " after " << frame << " refusals";
    }
    EXPECT_TRUE(alertPanel(r.aircraftNeeded)->activeSelf());
    EXPECT_EQ(loaded(), "");
  }
}

TEST_F(Router, AlertKeysStopAtTheBottomOfTheirRange) {
  showRouter(2, "NewLevels", 1, 0);
  prefs().setInt("plane1_Alert", INT_MIN);
  step(3);
  EXPECT_EQ(prefs().getInt("plane1_Alert"), INT_MIN);
  EXPECT_EQ(prefs().getInt("plane3_Alert"), -2);
}

TEST_F(Router, BarRestartsAfterAFullBarAndKeepsAHalfFilledOne) {
  // 80 per second at 0.125 s frames: 10 per frame. Mode 0 routes nowhere, so the bar stays full.
  showRouter(0, nullptr, 0, 0);
  router()->speed = 80;
  step(1, 0.125);
  EXPECT_FLOAT_EQ(fill(), 0.1f);
  step(9, 0.125);
  EXPECT_FLOAT_EQ(router()->currentamount, 100);
  step(3, 0.125);
  EXPECT_FLOAT_EQ(router()->currentamount, 100);  // full and routing: no more filling
  EXPECT_FLOAT_EQ(fill(), 1);

  panel()->setActive(false);
  panel()->setActive(true);
  EXPECT_FLOAT_EQ(router()->currentamount, 0);
  step(1, 0.125);
  EXPECT_FLOAT_EQ(fill(), 0.1f);

  step(4, 0.125);
  panel()->setActive(false);
  step(3, 0.125);  // hidden: no filling
  panel()->setActive(true);
  EXPECT_FLOAT_EQ(router()->currentamount, 50);
  step(1, 0.125);
  EXPECT_FLOAT_EQ(router()->currentamount, 60);
  EXPECT_FLOAT_EQ(fill(), 0.6f);
}

TEST_F(Router, InterstitialTwoSecondsAfterEachShowing) {
  RecordingAds* ads = RecordingAds::install();
  showRouter(0, nullptr, 0, 0);
  step(15, 0.125);  // 1.875 s
  EXPECT_TRUE(ads->calls().empty());
  step(1, 0.125);
  EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showInterstitial"});
  step(40, 0.125);
  EXPECT_EQ(ads->calls().size(), 1u);  // once per showing

  panel()->setActive(false);
  panel()->setActive(true);
  step(15, 0.125);
  EXPECT_EQ(ads->calls().size(), 1u);
  step(1, 0.125);
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"showInterstitial", "showInterstitial"}));
}

TEST_F(Router, NoAdsServiceSkipsTheInterstitialQuietly) {
  ASSERT_EQ(AdsService::instance(), nullptr);
  showRouter(1, "T_NewLevels", 0, 0);
  step(24, 0.125);
  EXPECT_TRUE(loggedErrors().empty());
  EXPECT_EQ(loaded(), "");
}

TEST_F(Router, OkHidesEveryRefusalPanelAndSetsAlert) {
  showRouter(2, "NewLevels", 3, 0);
  step(3);
  ASSERT_TRUE(alertPanel(3)->activeSelf());
  for (int a : {1, 5}) alertPanel(a)->setActive(true);  // whatever is showing goes
  EXPECT_FALSE(Loadings::Alert);
  panel()->sendMessage("OkBtn", {}, true);  // by its registered name, as the button calls it
  for (int a = 1; a <= 6; ++a) EXPECT_FALSE(alertPanel(a)->activeSelf()) << a;
  EXPECT_TRUE(Loadings::Alert);
}

// Between OK and the menu hiding the router there is one more routing frame; the refusal it
// shows again must go with the router panel.
TEST_F(Router, RefusalPanelsGoWithTheRouterPanel) {
  showRouter(2, "NewLevels", 1, 0);
  step(2);
  ASSERT_TRUE(alertPanel(2)->activeSelf());
  make("Menu")->addComponent<ShellTestMenuStub>()->routerPanel = panel();
  router()->OkBtn();
  step(1);
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_FALSE(Loadings::Alert);
  for (int a = 1; a <= 6; ++a) EXPECT_FALSE(alertPanel(a)->activeSelf()) << a;

  // Shown again after the player changed aircraft: an empty bar, no panel, then the level.
  MenuManager::plane_number = 1;
  panel()->setActive(true);
  EXPECT_FLOAT_EQ(router()->currentamount, 0);
  EXPECT_FALSE(alertPanel(2)->activeSelf());
  step(3);
  EXPECT_EQ(loaded(), "Levl5_Final");
}

// The scene check holds the build list to the manifest's scenes: those must be every scene the
// router can load, and no other.
TEST_F(Router, EverySceneItCanLoadIsAManifestScene) {
  const levels::Manifest& manifest = levels::Manifest::get();
  std::set<std::string> declared = {manifest.finishedModeScene()};
  for (const levels::Mode& m : manifest.modes())
    for (const std::string& name : m.scenes()) declared.insert(name);
  std::set<std::string> expected;
  for (const Case& c : routeCases())
    if (!c.expected.empty()) expected.insert(c.expected);
  for (const ClassicRow& r : kClassic) expected.insert(r.scene);
  EXPECT_EQ(declared, expected);
}

TEST_F(Router, MissingBarOrPanelIsReportedAndRoutingGoesOn) {
  showRouter(2, "NewLevels", 1, 0);
  router()->loadingbar = nullptr;
  router()->Alertpnl_2 = nullptr;
  step(4);
  EXPECT_EQ(prefs().getInt("plane2_Alert"), 1);  // the refusal still counts
  ASSERT_EQ(loggedErrors().size(), 2u);
  for (auto& e : loggedErrors()) EXPECT_NE(e.find("Canvas/loading_pnl1"), std::string::npos) << e;
}

}  // namespace
}  // namespace aero::test
