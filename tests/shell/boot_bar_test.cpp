// The boot bar: the keys it writes at every start, its fill, and the move to the next scene.
#include <map>

#include "shell/loading_splash.h"
#include "shell/shell_fixture.h"
#include "platform/ui/graphic.h"

namespace aero::test {
namespace {

// Drops every scene request made so far in the frame while `swallow` is above 0, as if the
// request had not been carried out.
class ShellTestRequestDropper : public Behaviour {
 public:
  static int swallow;
  void lateUpdate() override {
    if (swallow > 0) {
      scenes().reset();
      --swallow;
    }
  }
};
int ShellTestRequestDropper::swallow = 0;

}  // namespace
}  // namespace aero::test
using aero::test::ShellTestRequestDropper;
AERO_REGISTER(ShellTestRequestDropper, Behaviour) {
  c.statik("swallow", &ShellTestRequestDropper::swallow);
}

namespace aero::test {
namespace {

std::string bootScene(float speed) {
  return R"({"objects": [
    {"name": "Bar", "components": [{"class": "Image", "fillAmount": 1}]},
    {"name": "Boot", "components": [{"class": "LoadingSplash", "loadingbar": "Bar", "speed": )" +
         std::to_string(speed) + R"(}]}]})";
}

class BootBar : public ShellTest {
 protected:
  // 40 per second at frames of 0.125 s: 5 per frame, exactly, so the bar is full after 20 frames.
  static constexpr double kFrame = 0.125;
  void SetUp() override {
    ShellTest::SetUp();
    start({{"Boot", bootScene(40)}, {"MainMenu", markerScene("Menu")}}, "Boot");
  }
  LoadingSplash* bar() { return find<LoadingSplash>(); }
  float fill() { return object("Bar")->getComponent<Image>()->fillAmount; }
};

TEST_F(BootBar, FirstRunKeysAreSeededOnlyWhenLevelReadsZero) {
  using Keys = std::map<std::string, int>;
  struct Row {
    const char* name;
    Keys before;
    Keys after;               // keys that must read these values
    std::vector<const char*> absent;  // keys that must stay absent
  } rows[] = {
      {"fresh store", {},
       {{"Plan2", 1}, {"Plan3", 1}, {"Plan4", 1}, {"Plan5", 1}, {"Plan6", 1}, {"Level", 1}, {"Sounds", 1}},
       {"Plan1"}},
      {"returning player", {{"Level", 4}, {"Sounds", 2}, {"Plan3", 0}, {"Plan5", 7}},
       {{"Plan2", 1}, {"Plan3", 1}, {"Plan4", 1}, {"Plan5", 1}, {"Plan6", 1}, {"Level", 4}, {"Sounds", 2}},
       {"Plan1"}},
      {"Level stored as 0", {{"Level", 0}, {"Sounds", 2}}, {{"Level", 1}, {"Sounds", 1}}, {}},
      {"Level below 0 is not a first run", {{"Level", -3}}, {{"Level", -3}, {"Plan2", 1}}, {"Sounds"}},
      {"Plan1 is left alone", {{"Plan1", 0}}, {{"Plan1", 0}, {"Plan6", 1}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prefs().deleteAll();
    for (auto& [k, v] : r.before) prefs().setInt(k, v);
    ASSERT_TRUE(scenes().loadNow("Boot"));
    EXPECT_EQ(prefs().getInt("Plan2"), r.before.count("Plan2") ? r.before.at("Plan2") : 0)
        << "written before the first frame";
    step(1, kFrame);
    for (auto& [k, v] : r.after) EXPECT_EQ(prefs().getInt(k), v) << k;
    for (const char* k : r.absent) EXPECT_FALSE(prefs().hasKey(k)) << k;
  }
}

TEST_F(BootBar, AircraftKeysAreWrittenAtEveryStart) {
  step(1, kFrame);
  ASSERT_EQ(prefs().getInt("Level"), 1);
  for (const char* k : {"Plan2", "Plan3", "Plan4", "Plan5", "Plan6"}) prefs().setInt(k, 0);
  prefs().setInt("Level", 5);
  prefs().setInt("Sounds", 2);

  ASSERT_TRUE(scenes().loadNow("Boot"));  // the next start of the application
  step(1, kFrame);
  for (const char* k : {"Plan2", "Plan3", "Plan4", "Plan5", "Plan6"}) EXPECT_EQ(prefs().getInt(k), 1) << k;
  EXPECT_EQ(prefs().getInt("Level"), 5);
  EXPECT_EQ(prefs().getInt("Sounds"), 2);
}

TEST_F(BootBar, FillsAtSpeedTimesFrameTimeThenLoadsTheNextBuildIndex) {
  step(1, kFrame);
  EXPECT_FLOAT_EQ(bar()->currentamount, 5);
  EXPECT_FLOAT_EQ(fill(), 0.05f);
  step(9, kFrame);
  EXPECT_FLOAT_EQ(bar()->currentamount, 50);
  EXPECT_FLOAT_EQ(fill(), 0.5f);

  Time::setTimeScale(0.5f);  // frame time, not real time
  step(2, kFrame);
  EXPECT_FLOAT_EQ(bar()->currentamount, 55);
  Time::setTimeScale(1);

  step(9, kFrame);  // 100: full, nothing requested yet
  EXPECT_FLOAT_EQ(bar()->currentamount, 100);
  EXPECT_FLOAT_EQ(fill(), 1);
  EXPECT_EQ(scenes().activeName(), "Boot");
  step(1, kFrame);
  EXPECT_EQ(scenes().activeName(), "MainMenu");
  EXPECT_EQ(scenes().activeBuildIndex(), 1);
  EXPECT_NE(object("Menu"), nullptr);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(BootBar, AFullBarAsksAgainEveryFrameUntilTheSceneChanges) {
  make("Dropper")->addComponent<ShellTestRequestDropper>();
  bar()->currentamount = 100;
  ShellTestRequestDropper::swallow = 3;
  step(3, kFrame);
  EXPECT_EQ(scenes().activeName(), "Boot");
  step(1, kFrame);
  EXPECT_EQ(scenes().activeName(), "MainMenu");
}

TEST_F(BootBar, NoSceneAfterTheBootSceneIsReportedOnce) {
  start({{"Boot", bootScene(40)}}, "Boot");
  bar()->currentamount = 100;
  step(5, kFrame);
  EXPECT_EQ(scenes().activeName(), "Boot");
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("LoadingSplash"), std::string::npos) << loggedErrors()[0];
}

}  // namespace
}  // namespace aero::test
