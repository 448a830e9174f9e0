// The game's own ad placements: the calls each component makes, in order, at its moments,
// and nothing at all without a service.
#include "menus/banner_png.h"
#include "platform/scene/scene_manager.h"
#include "ads_fixture.h"

namespace aero::test {
namespace {

struct Wrapper {
  const char* method;
  const char* call;       // what reaches the service; nullptr: nothing
  // True: the call is made online and dropped offline. False: the network state makes no
  // difference.
  bool needsNetwork;
};

// Hiding needs no network, so a banner shown online can still be taken down after the connection
// drops. ShowRewarded has no call text: it must stay silent in both states.
const Wrapper kDemoScript[] = {
    {"ShowInterstitial", "showInterstitial", true},
    {"ShowInterstitialFirst", "showInterstitialFirst", true},
    {"ShowBannerTop", "showBanner(top)", true},
    {"ShowBannerBottom", "showBanner(bottom)", true},
    {"ShowBannerSmart", "showBanner(smart)", true},
    {"ShowBannerTopLeft", "showBanner(topLeft)", true},
    {"ShowBannerTopRight", "showBanner(topRight)", true},
    {"ShowBannerBottomLeft", "showBanner(bottomLeft)", true},
    {"ShowBannerBottomRight", "showBanner(bottomRight)", true},
    {"ShowBannerTopLeftLarge", "showBanner(topLeftLarge)", true},
    {"ShowBannerTopRightLarge", "showBanner(topRightLarge)", true},
    {"ShowBannerBottomLeftLarge", "showBanner(bottomLeftLarge)", true},
    {"ShowBannerBottomRightLarge", "showBanner(bottomRightLarge)", true},
    {"HideBannerTop", "hideBanner(top)", false},
    {"HideBannerBottom", "hideBanner(bottom)", false},
    {"HideBannerSmart", "hideBanner(smart)", false},
    {"HideBannerTopLeft", "hideBanner(topLeft)", false},
    {"HideBannerTopRight", "hideBanner(topRight)", false},
    {"HideBannerBottomLeft", "hideBanner(bottomLeft)", false},
    {"HideBannerBottomRight", "hideBanner(bottomRight)", false},
    {"HideBannerTopLeftLarge", "hideBanner(topLeftLarge)", false},
    {"HideBannerTopRightLarge", "hideBanner(topRightLarge)", false},
    {"HideBannerBottomLeftLarge", "hideBanner(bottomLeftLarge)", false},
    {"HideBannerBottomRightLarge", "hideBanner(bottomRightLarge)", false},
    {"ShowRewarded", nullptr, false},
};

using AdsPlacements = AdsPlacementTest;

// Sends each method twice, online and then offline. ShowBannerTop must record showBanner(top) and
// then nothing, while HideBannerTop must record hideBanner(top) both times.
TEST_F(AdsPlacements, DemoScriptWrappers) {
  RecordingAds* ads = RecordingAds::install();
  Object* o = loadOne("Ads", json::array({component("DemoScript")}));
  step();
  for (const auto& w : kDemoScript) {
    for (bool reachable : {true, false}) {
      SCOPED_TRACE(std::string(w.method) + (reachable ? ", online" : ", offline"));
      setReachable(reachable);
      // Without this the list would still hold the calls of the previous row, and the exact
      // comparison below would fail.
      ads->clear();
      o->sendMessage(w.method, {}, true);  // as a scene event reaches it
      Texts expected;
      if (w.call && (reachable || !w.needsNetwork)) expected.push_back(w.call);
      EXPECT_EQ(ads->callTexts(), expected);
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

// Every placement, driven through its moments, with the service present and absent.
struct Placement {
  const char* cls;
  // Compared as whole lists, so the order of the calls counts as well as their presence.
  Texts onShow, onHide;
};

// GamePlayAds is the one row with several calls: its hides of topLeft and bottom are expected even
// though this panel never showed those banners. The ShowInterstitial component makes no call at
// either moment, unlike the DemoScript method of the same name.
const Placement kPlacements[] = {
    {"QuitAds", {"showInterstitial"}, {}},
    {"MediumBanner", {"showBanner(bottomRightLarge)"}, {"hideBanner(bottomRightLarge)"}},
    {"GamePlayAds",
     {"hideBanner(topLeft)", "showInterstitialFirst", "showBanner(bottomLeftLarge)", "hideBanner(bottom)"},
     {"hideBanner(bottomLeftLarge)"}},
    {"ShowInterstitial", {}, {}},
};

// Takes each placement through two showings, a disable and enable of the component, and a scene
// change. Two showings are needed to prove that the calls repeat each time and are not made just
// once per object.
TEST_F(AdsPlacements, PanelsCallAtEachShowingAndHiding) {
  for (const auto& p : kPlacements) {
    SCOPED_TRACE(p.cls);
    RecordingAds* ads = RecordingAds::install();
    // Loaded inactive, so that the first setActive(true) is a real showing and the frames before
    // it can be checked for silence.
    Object* panel = loadOne("Panel", json::array({component(p.cls)}), false);
    step(2);
    EXPECT_EQ(ads->callTexts(), Texts{}) << "nothing while the panel is hidden";

    for (int showing = 1; showing <= 2; ++showing) {
      SCOPED_TRACE("showing " + std::to_string(showing));
      ads->clear();
      panel->setActive(true);
      // No step comes between setActive and this check: the calls must be made inside setActive
      // itself, not on the next frame.
      EXPECT_EQ(ads->callTexts(), p.onShow);
      ads->clear();
      step(3);
      EXPECT_EQ(ads->callTexts(), Texts{}) << "nothing while shown";
      panel->setActive(false);
      EXPECT_EQ(ads->callTexts(), p.onHide);
    }

    // Enabling and disabling the component itself counts as showing and hiding.
    panel->setActive(true);
    // Drops the calls of the showing just above, leaving only what the disable causes.
    ads->clear();
    // The panel carries a single component, so asking for the base type finds the placement under
    // test.
    panel->getComponent<Behaviour>()->setEnabled(false);
    EXPECT_EQ(ads->callTexts(), p.onHide);
    ads->clear();
    panel->getComponent<Behaviour>()->setEnabled(true);
    EXPECT_EQ(ads->callTexts(), p.onShow);

    // The scene ending hides the panel.
    ads->clear();
    // The panel is still active and enabled here, so replacing the scene must produce its hide
    // calls during the load. The panel pointer is not used after this.
    loadScene(R"({"objects": []})");
    EXPECT_EQ(ads->callTexts(), p.onHide);
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(AdsPlacements, NothingWithoutAService) {
  // The rest of the test means nothing if a service is already installed, so it stops here in that
  // case.
  ASSERT_EQ(AdsService::instance(), nullptr);
  json comps = json::array({component("DemoScript"), component("QuitAds"), component("MediumBanner"),
                            component("GamePlayAds")});
  // All four share one object, and their order in this array sets the order of the calls expected
  // at the end.
  Object* o = loadOne("Ads", comps, false);
  for (bool reachable : {true, false}) {
    setReachable(reachable);
    o->setActive(true);
    step(2);
    // Sent while the object is active, so the wrappers run without a service in both network
    // states, just as the showing and hiding moments do.
    for (const auto& w : kDemoScript) o->sendMessage(w.method, {}, true);
    o->setActive(false);
    step();
  }
  EXPECT_TRUE(loggedErrors().empty());

  // The service is looked up at each call: one installed later is used at once.
  RecordingAds* ads = RecordingAds::install();
  // One call comes from QuitAds, one from MediumBanner and four from GamePlayAds, in component
  // order. DemoScript adds none, since it acts on messages and not on being shown.
  o->setActive(true);
  EXPECT_EQ(ads->callTexts(), (Texts{"showInterstitial", "showBanner(bottomRightLarge)", "hideBanner(topLeft)",
                                     "showInterstitialFirst", "showBanner(bottomLeftLarge)", "hideBanner(bottom)"}));
}

// ---- the banner object that survives scene loads ----

const char* kBannerScene = R"({"objects": [
  {"name": "Banner", "components": [{"class": "BannerPng"}]},
  {"name": "Other"}
]})";

// Both named scenes hold the same JSON, so each load brings in another Banner object to compete
// with the survivor.
TEST_F(AdsPlacements, FirstBannerPngSurvivesLaterOnesRemoveThemselves) {
  useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", kBannerScene}, {"Level", kBannerScene}});
  scenes().loadScene("MainMenu");
  step(2);
  BannerPng* first = BannerPng::Instance.get();
  ASSERT_NE(first, nullptr);
  // Living in the persistent scene is what carries the object through the loads below.
  EXPECT_EQ(first->object()->scene(), &eng().persistentScene());

  for (const char* next : {"Level", "MainMenu", "Level"}) {
    SCOPED_TRACE(next);
    scenes().loadScene(next);
    // The frames let the scene change and the newcomer's removal finish before the results are
    // read.
    step(3);
    ASSERT_EQ(scenes().activeName(), next);
    EXPECT_EQ(BannerPng::Instance.get(), first);
    EXPECT_EQ(eng().activeScene().root("Banner"), nullptr) << "the new one removed itself";
    EXPECT_NE(eng().activeScene().root("Other"), nullptr) << "and only its own object";
    int banners = 0;
    // The comparison adds 1 for a root with a BannerPng and 0 for others, so a second survivor
    // would make the total 2.
    for (auto& r : eng().persistentScene().roots()) banners += r->getComponent<BannerPng>() != nullptr;
    EXPECT_EQ(banners, 1);
  }
}

TEST_F(AdsPlacements, TwoBannerPngsInOneSceneKeepTheFirst) {
  loadScene(R"({"objects": [
    {"name": "A", "components": [{"class": "BannerPng"}]},
    {"name": "B", "components": [{"class": "BannerPng"}]}
  ]})");
  // Fetched before the frames run: the surviving banner moves to the persistent scene, where a
  // lookup in the active scene would no longer find it.
  Object* a = eng().activeScene().root("A");
  step(2);
  ASSERT_NE(BannerPng::Instance.get(), nullptr);
  EXPECT_EQ(BannerPng::Instance->object(), a);
  EXPECT_EQ(eng().activeScene().root("B"), nullptr);
}

// A surviving banner destroyed on purpose leaves no dangling instance: the next one takes over.
TEST_F(AdsPlacements, DestroyedInstanceIsReplacedByTheNextBanner) {
  loadScene(kBannerScene);
  step();
  ASSERT_NE(BannerPng::Instance.get(), nullptr);
  // Loading another scene would not remove the banner, as it lives in the persistent scene, so it
  // has to be destroyed explicitly.
  eng().destroy(BannerPng::Instance->object());
  step();
  // Instance must read null here, not the address of the destroyed component; otherwise the next
  // banner would take itself for a duplicate.
  EXPECT_EQ(BannerPng::Instance.get(), nullptr);
  loadScene(kBannerScene);
  step();
  ASSERT_NE(BannerPng::Instance.get(), nullptr);
  EXPECT_EQ(BannerPng::Instance->object()->scene(), &eng().persistentScene());
}

}  // namespace
}  // namespace aero::test
