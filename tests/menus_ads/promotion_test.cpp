// Promotion panels: the slideshows' timing and the buttons' store links, online and offline.
#include "platform/core/assets.h"
#include "platform/core/registry.h"
#include "ads_fixture.h"

namespace aero::test {
namespace {

// A promotion panel (hidden at first) with its slides, AD1 shown, and the no-connection notice.
struct PromoScene {
  const char* cls;
  int slides;
};

// At 1.5 s a slide, six slides make a 9 s cycle and five make one of 7.5 s.
const PromoScene kStaticAds{"StaticAds", 6};
const PromoScene kStaticAdsModes{"StaticAdsModes", 5};

class Promotion : public AdsPlacementTest {
 protected:
  // Builds the panel with children AD1 to ADn and a component field of the same name pointing at
  // each by path. Passing false for withUrlPanel leaves the urlPanel field out, though the
  // NoConnection object is still in the scene.
  Object* loadPromo(const PromoScene& p, bool withUrlPanel = true) {
    json fields = json::object();
    if (withUrlPanel) fields["urlPanel"] = "NoConnection";
    json slides = json::array();
    for (int k = 1; k <= p.slides; ++k) {
      std::string name = "AD" + std::to_string(k);
      fields[name] = "Promo/" + name;
      slides.push_back({{"name", name}, {"active", k == 1}});
    }
    json promo = {{"name", "Promo"}, {"active", false}, {"components", json::array({component(p.cls, fields)})},
                  {"children", slides}};
    // A root of its own rather than a child of Promo, so the panel's state does not affect it.
    json notice = {{"name", "NoConnection"}, {"active", false}};
    loadScene(json{{"objects", json::array({promo, notice})}}.dump());
    return eng().activeScene().root("Promo");
  }
  // Reads each slide's own active flag, so the answer is the same whether the panel around the
  // slides is shown or hidden. The tests rely on this to look at slides while Promo is inactive.
  std::vector<int> visibleSlides(const PromoScene& p) {
    std::vector<int> out;
    Object* promo = eng().activeScene().root("Promo");
    for (int k = 1; k <= p.slides; ++k)
      if (promo->findChild("AD" + std::to_string(k))->activeSelf()) out.push_back(k);
    return out;
  }
  bool noticeShown() { return eng().activeScene().root("NoConnection")->activeSelf(); }
};

// 0.125 s frames count game time exactly: a slide lasts 12 of them.
constexpr double kFrame = 0.125;
// 12 frames of 0.125 s make 1.5 s. As 0.125 is a power of two, adding it up in floating point
// loses nothing, and a slide change falls on an exact frame.
constexpr int kFramesPerSlide = 12;

TEST_F(Promotion, SlideshowCyclesEveryOneAndAHalfSeconds) {
  for (const PromoScene& p : {kStaticAds, kStaticAdsModes}) {
    SCOPED_TRACE(p.cls);
    Object* promo = loadPromo(p);
    step(5, kFrame);  // hidden: the show has not begun
    EXPECT_EQ(visibleSlides(p), std::vector<int>{1});

    promo->setActive(true);
    const int frames = 3 * p.slides * kFramesPerSlide;  // three full cycles
    for (int f = 1; f <= frames; ++f) {
      step(1, kFrame);
      // Integer division counts the finished slides. With six slides, frame 11 gives 0 and slide
      // 1, frame 12 gives 1 and slide 2, and frame 72 gives 6 % 6 and slide 1 again.
      const int expected = (f / kFramesPerSlide) % p.slides + 1;
      ASSERT_EQ(visibleSlides(p), std::vector<int>{expected}) << "after " << f * kFrame << " s";
    }
    EXPECT_TRUE(loggedErrors().empty());
  }
}

// Checks both sides of the wrap: after 12 + 59 = 71 frames five slides have finished and the sixth
// is up, and frame 72 brings back the first.
TEST_F(Promotion, SixSlidesBringSlideOneBackAfterNineSeconds) {
  Object* promo = loadPromo(kStaticAds);
  promo->setActive(true);
  step(12, kFrame);
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{2});
  step(59, kFrame);  // 8.875 s
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{6});
  step(1, kFrame);  // 9 s
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{1});
}

// Re-enabled mid-cycle, the show starts over from its first wait and does not look at the
// slide on screen: that slide stays until its own step hides it.
TEST_F(Promotion, ReEnabledShowStartsOver) {
  Object* promo = loadPromo(kStaticAds);
  promo->setActive(true);
  // 28 frames are two full slides (24) and 4 frames of the third.
  step(28, kFrame);  // 3.5 s: slide 3
  ASSERT_EQ(visibleSlides(kStaticAds), std::vector<int>{3});
  promo->setActive(false);
  // 28 + 8 = 36 frames would end the third slide, so an unchanged picture proves that hiding the
  // panel stopped the show.
  step(8, kFrame);  // 4.5 s would have shown slide 4
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{3});

  promo->setActive(true);
  // One frame short of a full wait: the 4 frames slide 3 had already used must not count towards
  // it.
  step(11, kFrame);
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{3});
  step(1, kFrame);  // 1.5 s after enabling: slide 1 hidden (already), slide 2 shown
  // Two slides are up at once because the restarted show hides 1 and shows 2, knowing nothing of
  // the 3 left over.
  EXPECT_EQ(visibleSlides(kStaticAds), (std::vector<int>{2, 3}));
  step(12, kFrame);
  // The second step hides 2 and shows 3, which was already on, so the panel is back to one slide.
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{3});
  step(12, kFrame);
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{4});

  // Disabling the component alone stops the show too.
  promo->getComponent<Behaviour>()->setEnabled(false);
  // Three slide lengths: a show still running would have moved from 4 through 5 and 6 to 1.
  step(3 * kFramesPerSlide, kFrame);
  EXPECT_EQ(visibleSlides(kStaticAds), std::vector<int>{4});
}

// ---- promotion buttons ----

struct PromoButton {
  const char* cls;
  const char* method;
  // The n of the promo entry in the link file, not the position of the button.
  int link;
  bool needsNetwork;
};

// Button and link numbers differ: StaticAd1 opens promo 3. StaticAd2 opens 4 on one panel and 7 on
// the other, so the class matters as well as the method. The LoadingADs buttons open their link
// offline too.
const PromoButton kButtons[] = {
    {"StaticAds", "StaticAd1", 3, true},       {"StaticAds", "StaticAd2", 4, true},
    {"StaticAds", "StaticAd3", 5, true},       {"StaticAds", "StaticAd4", 2, true},
    {"StaticAds", "StaticAd5", 6, true},       {"StaticAds", "StaticAd6", 1, true},
    {"StaticAdsModes", "StaticAd1", 3, true},  {"StaticAdsModes", "StaticAd2", 7, true},
    {"StaticAdsModes", "StaticAd3", 5, true},  {"StaticAdsModes", "StaticAd4", 2, true},
    {"StaticAdsModes", "StaticAd5", 6, true},  {"LoadingADs", "crossPromo1_ads", 1, false},
    {"LoadingADs", "crossPromo2_ads", 2, false},
};

// Runs each button online and offline in a freshly loaded scene, so that the notice starts hidden
// in every case.
TEST_F(Promotion, ButtonsOpenTheirStorePageOrTheNotice) {
  device::setHeadless(false);
  std::vector<std::vector<std::string>> launched;
  // Stands in for starting a real program: with headless mode off, opening a link reaches this
  // function, which keeps the arguments and reports success.
  device::setLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  for (const auto& b : kButtons) {
    for (bool reachable : {true, false}) {
      SCOPED_TRACE(std::string(b.cls) + "." + b.method + (reachable ? ", online" : ", offline"));
      std::string cls = b.cls;
      if (cls == "LoadingADs") {
        json notice = {{"name", "NoConnection"}, {"active", false}};
        json ads = {{"name", "Promo"}, {"components", json::array({component(cls)})}};
        // LoadingADs gets neither slides nor a urlPanel field, and its object starts active.
        loadScene(json{{"objects", json::array({ads, notice})}}.dump());
      } else {
        loadPromo(cls == "StaticAds" ? kStaticAds : kStaticAdsModes)->setActive(true);
      }
      setReachable(reachable);
      launched.clear();
      eng().activeScene().root("Promo")->sendMessage(b.method, {}, true);

      const bool opens = reachable || !b.needsNetwork;
      if (opens) {
        ASSERT_EQ(launched.size(), 1u);
        // The whole argument list is compared: the opener's name and the link as one separate
        // argument, with nothing added.
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", promoUrl(b.link)}));
      } else {
        EXPECT_TRUE(launched.empty());
      }
      // The launch and the notice exclude each other: a press that opens a link must leave the
      // notice hidden.
      EXPECT_EQ(noticeShown(), !opens);
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

// Headless mode is not switched off here, so the link lands in openedUrls. StaticAd6 is the button
// for promo 1.
TEST_F(Promotion, HeadlessRunsRecordTheLinkInsteadOfOpeningIt) {
  loadPromo(kStaticAds)->setActive(true);
  eng().activeScene().root("Promo")->sendMessage("StaticAd6", {}, true);
  EXPECT_EQ(device::openedUrls(), std::vector<std::string>{promoUrl(1)});
}

TEST_F(Promotion, OfflineWithoutNoticeIsLoggedOnce) {
  setReachable(false);
  loadPromo(kStaticAds, false)->setActive(true);
  // Three presses must give one log entry, which has to name the empty field so that the scene can
  // be corrected.
  for (int i = 0; i < 3; ++i) eng().activeScene().root("Promo")->sendMessage("StaticAd2", {}, true);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("urlPanel"), std::string::npos) << loggedErrors()[0];
  EXPECT_TRUE(device::openedUrls().empty());
}

// The five-slide panel has neither a sixth slide nor a sixth button for scenes to name.
TEST_F(Promotion, FiveSlidePanelOffersFiveSlidesAndButtons) {
  const ClassInfo* six = Registry::get().find("StaticAds");
  const ClassInfo* five = Registry::get().find("StaticAdsModes");
  ASSERT_NE(six, nullptr);
  ASSERT_NE(five, nullptr);
  EXPECT_NE(six->findField("AD6"), nullptr);
  EXPECT_NE(six->findMethod("StaticAd6"), nullptr);
  EXPECT_NE(five->findField("AD5"), nullptr);
  EXPECT_EQ(five->findField("AD6"), nullptr);
  EXPECT_EQ(five->findMethod("StaticAd6"), nullptr);
}

// The build's own link file configures every promotion link the panels open, each distinct.
TEST_F(Promotion, BuildConfiguresSevenDistinctPromotionLinks) {
  // Replaces the test links that SetUp installed with the file from the data folder.
  device::setLinkFile(dataDir() / "config" / "links.json");
  // A set drops repeats, so a size of 7 after seven inserts proves that no two links are equal.
  std::set<std::string> urls;
  for (int n = 1; n <= 7; ++n) {
    auto url = device::link("promo" + std::to_string(n));
    ASSERT_TRUE(url.has_value()) << "promo" << n;
    urls.insert(*url);
  }
  EXPECT_EQ(urls.size(), 7u);
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
