// The scene manager: requests at the end of the frame, the last request winning, background
// loads, reloads, objects and statics surviving loads, bad requests changing nothing.
#include "scene_fixture.h"

#include "platform/prefs/prefs.h"

namespace aero::test {
namespace {

// Collects the callbacks of all markers in the order they run, so a test can compare a whole
// sequence, including what must not have happened.
std::vector<std::string> g_events;

class Marker : public Behaviour {
 public:
  // Nothing counts it up: tests set it by hand to see whether a load leaves statics alone.
  static int loads;
  std::string label;
  void awake() override { g_events.push_back("awake " + label); }
  void onDestroy() override { g_events.push_back("destroy " + label); }
  void tick() { g_events.push_back("tick " + label); }
};
int Marker::loads = 0;

}  // namespace
}  // namespace aero::test
using aero::test::Marker;
AERO_REGISTER(Marker, Behaviour) {
  c.field("label", &Marker::label);
  c.method("tick", &Marker::tick);
  // Registered as a static, so that Registry::resetStatics() can put it back to 0.
  c.statik("loads", &Marker::loads);
}

namespace aero::test {
namespace {

class SceneManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    // Must come first, as it creates the folder that writeScene() writes to.
    SceneTest::SetUp();
    g_events.clear();
    // Every scene gets one Root whose marker carries the scene's name, so an entry such as "awake
    // Menu" tells which scene it came from.
    for (const char* n : {"Boot", "Menu", "Level"})
      writeScene(n, std::string(R"({"objects": [{"name": "Root", "components": [{"class": "Marker", "label": ")") + n +
                        R"("}]}]})");
    writeScene("Broken", R"({"objects": [{"name": "Root", "components": [{"class": "Nope"}]}]})");
    // The order sets the build indices the tests use: Boot 0, Menu 1, Level 2, Broken 3.
    useBuildList({"Boot", "Menu", "Level", "Broken"});
    ASSERT_TRUE(scenes().loadNow(0));
    // Drops the "awake Boot" of the load above, so each test sees only the events it causes.
    g_events.clear();
  }
  SceneManager& sm = SceneManager::get();
};

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameAndTheLastRequestWins) {
  sm.loadScene("Level");
  sm.loadScene(1);
  EXPECT_EQ(sm.activeName(), "Boot");
  step();
  EXPECT_EQ(sm.activeName(), "Menu");
  EXPECT_EQ(sm.activeBuildIndex(), 1);
  // No entry for Level: the earlier request was dropped, not loaded and then replaced. The old
  // scene is destroyed before the new one wakes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"destroy Boot", "awake Menu"}));
}

TEST_F(SceneManagerTest, UnknownOrBrokenScenesChangeNothing) {
  struct Row {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and cannot reach dir_. The
    // missing-file row therefore gets the scenes folder from sceneFile("x"), and as it replaces
    // the build list it stays last.
    void (*request)(SceneManager&);
  } rows[] = {
      {"unknown name", [](SceneManager& m) { m.loadScene("Nowhere"); }},
      {"index past the end", [](SceneManager& m) { m.loadScene(9); }},
      {"negative index", [](SceneManager& m) { m.loadScene(-1); }},
      {"broken file", [](SceneManager& m) { m.loadScene("Broken"); }},
      {"missing file", [](SceneManager& m) { m.setBuildList({"Boot", "Menu", "Level", "Broken", "Gone"}, m.sceneFile("x").parent_path()); m.loadScene("Gone"); }},
  };
  for (auto& row : rows) {
    // Without this an error left by the row before would satisfy the check below.
    clearLoggedErrors();
    g_events.clear();
    row.request(sm);
    step();
    EXPECT_EQ(sm.activeName(), "Boot") << row.name;
    EXPECT_TRUE(g_events.empty()) << row.name;
    EXPECT_FALSE(loggedErrors().empty()) << row.name;
    EXPECT_NE(eng().activeScene().root("Root"), nullptr) << row.name;
  }
}

TEST_F(SceneManagerTest, BackgroundLoadBecomesActiveInALaterFrame) {
  auto op = sm.loadSceneAsync(2);
  EXPECT_FALSE(op->isDone());
  // The first frame only makes progress; the scene changes at the second.
  step();
  EXPECT_EQ(sm.activeName(), "Boot");
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.0f);
  step();
  EXPECT_EQ(sm.activeName(), "Level");
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  step();
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneManagerTest, BackgroundLoadOfABrokenSceneNeverFinishes) {
  auto op = sm.loadSceneAsync("Broken");
  step(3);
  // Code that waits on isDone() alone would wait without end after a failed load.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(sm.activeName(), "Boot");
}

TEST_F(SceneManagerTest, ReloadRebuildsTheActiveScene) {
  Object* before = eng().activeScene().root("Root");
  Ref<Object> handle(before);
  sm.reloadScene();
  step();
  EXPECT_EQ(sm.activeName(), "Boot");
  // The handle turns false once its object is destroyed. Comparing addresses would prove less,
  // since a new object may be given the old one's address.
  EXPECT_FALSE(handle);
  EXPECT_EQ(g_events, (std::vector<std::string>{"destroy Boot", "awake Boot"}));
}

TEST_F(SceneManagerTest, SurvivorsAndStaticsOutliveLoadsAndTheirCallsGoOn) {
  Object* keeper = eng().createObject("Keeper");
  auto* m = keeper->addComponent<Marker>();
  m->label = "keeper";
  eng().markSurvivesLoads(keeper);
  m->invokeRepeating("tick", 0.1, 0.1);
  Marker::loads = 5;
  Ref<Marker> handle(m);
  sm.loadScene("Menu");
  step();
  EXPECT_TRUE(handle);
  EXPECT_EQ(Marker::loads, 5);
  EXPECT_NE(eng().find("Keeper"), nullptr);
  g_events.clear();
  // Three frames of 0.05 s make 0.15 s, enough to pass the first call, due at 0.1 s.
  step(3, 0.05);
  EXPECT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.front(), "tick keeper");
  // The scene's own objects' calls end with the scene.
  auto* menuMarker = eng().activeScene().root("Root")->getComponent<Marker>();
  // At 0.01 s this would log "tick Menu" many times in the 0.25 s stepped below if the call
  // outlived its scene.
  menuMarker->invokeRepeating("tick", 0.01, 0.01);
  sm.loadScene("Level");
  step();
  g_events.clear();
  step(5, 0.05);
  for (auto& e : g_events) EXPECT_EQ(e, "tick keeper");
}

TEST_F(SceneManagerTest, StaticsResetOnlyWhenAskedAndSettingsFlushedOnLoad) {
  Marker::loads = 2;
  sm.loadScene("Menu");
  step();
  EXPECT_EQ(Marker::loads, 2);
  Registry::get().resetStatics();
  EXPECT_EQ(Marker::loads, 0);

  auto file = dir_ / "prefs.json";
  Prefs::global().open(file);
  Prefs::global().setInt("k", 1);
  // Read after setInt(), so a higher count afterwards comes from the load and not from the change
  // itself.
  std::size_t writes = Prefs::global().writeCount();
  sm.loadScene("Level");
  step();
  EXPECT_GT(Prefs::global().writeCount(), writes);
  EXPECT_FALSE(Prefs::global().hasUnsavedChanges());
}

}  // namespace
}  // namespace aero::test
