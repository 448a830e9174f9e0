// Completion bookkeeping of every mode: which keys a won level advances, once per start of
// the completion panel, and the round trip from a level scene back to the level page.
#include "menus/levelcomplete.h"
#include "platform/device/device.h"
#include "platform/scene/scene_manager.h"
#include "progress_fixture.h"

namespace aero::test {
namespace {

using Store = std::map<std::string, int>;

struct ModeKeys {
  int mode;
  const char* current;
  const char* frontier;
  int levels;
};

const ModeKeys kClassic{2, "NewLevels", "RedCircle", 15};
const ModeKeys kTraining{1, "T_NewLevels", "T_RedCircle", 10};
const ModeKeys kRescue{3, "R_NewLevels", "R_RedCircle", 10};
const ModeKeys kModern{6, "M_NewLevels", "M_RedCircle", 8};
const ModeKeys kStunt{5, "AS_NewLevels", "AS_RedCircle", 10};
const ModeKeys kTowChain{4, "TC_NewLevels", "TC_RedCircle", 15};
const ModeKeys kTowChainNight{8, "TC_Light_NewLevels", "TC_Light_RedCircle", 15};
const ModeKeys kPuzzle{9, "AJ_NewLevels", "AJ_RedCircle", 15};
const ModeKeys* const kAllModes[] = {&kClassic, &kTraining, &kRescue, &kModern,
                                     &kStunt, &kTowChain, &kTowChainNight, &kPuzzle};

// Every mode's keys at values that no case below produces, with "ModeSelect" on top.
Store background(int modeSelect) {
  Store s{{"ModeSelect", modeSelect}};
  for (const ModeKeys* m : kAllModes) {
    s[m->current] = 4;
    s[m->frontier] = 6;
  }
  return s;
}

// One completion: the mode's two keys before (nullopt: absent) and after.
struct Step {
  const char* label;
  std::optional<int> current, frontier;
  int currentAfter, frontierAfter;
};

// Variant A: the frontier grows only when it is below the current level.
std::vector<Step> advanceAtFrontier(int levels) {
  return {
      {"fresh, level 1", 1, std::nullopt, 2, 1},
      {"level 1, damaged frontier", 1, -3, 2, 1},
      {"next level", 5, 4, 6, 5},
      {"replay below the frontier", 2, 5, 2, 5},
      {"replay of the frontier level", 5, 5, 5, 5},
      {"replay of level 1", 1, 3, 1, 3},
      {"last level", levels, levels - 1, levels + 1, levels},
      {"replay after finishing", levels + 1, levels, levels + 1, levels},
      {"no current level", std::nullopt, std::nullopt, 0, 0},
  };
}

// Variant B: the current level moves on in every case.
std::vector<Step> alwaysAdvance(int levels) {
  return {
      {"fresh, level 1", 1, std::nullopt, 2, 1},
      {"next level", 5, 4, 6, 5},
      {"replay below the frontier", 2, 5, 3, 5},
      {"replay of level 3 at frontier 7", 3, 7, 4, 7},
      {"replay of the frontier level", 5, 5, 6, 5},
      {"last level", levels, levels - 1, levels + 1, levels},
      {"replay of the last level", levels, levels, levels + 1, levels},
      {"replay after finishing", levels + 1, levels, levels + 1, levels},
  };
}

class Completion : public ProgressTest {
 protected:
  // A level scene whose completion panel carries the bookkeeping, shown or not yet.
  void loadLevel(const std::string& cls, bool panelShown = true) {
    json panel = {{"name", "CompletePanel"}, {"active", panelShown}, {"components", json::array({component(cls)})}};
    loadScene(json{{"objects", json::array({panel})}}.dump(), "Level");
  }

  // Seeds `base` with the step's keys for `m`, shows the panel of `cls`, and checks the store.
  void run(const std::string& cls, const ModeKeys& m, int modeSelect, const Step& s, bool counts) {
    SCOPED_TRACE(cls + " in mode " + std::to_string(modeSelect) + ": " + s.label);
    prefs().reset();
    Store before = background(modeSelect);
    before.erase(m.current);
    before.erase(m.frontier);
    if (s.current) before[m.current] = *s.current;
    if (s.frontier) before[m.frontier] = *s.frontier;
    seed(before);
    loadLevel(cls);
    step();
    Store expected = before;
    if (counts) {
      if (s.current || s.currentAfter != 0) expected[m.current] = s.currentAfter;
      if (s.frontier || s.frontierAfter != 0) expected[m.frontier] = s.frontierAfter;
    }
    EXPECT_EQ(prefs().ints(), expected);
  }
};

TEST_F(Completion, AdvanceAtFrontierModes) {
  struct Member {
    const char* cls;
    const ModeKeys& keys;
  };
  const Member members[] = {{"Levelcomplete", kClassic},
                            {"Levelcomplete_trainny", kTraining},
                            {"Levelcomplete_Rescue", kRescue},
                            {"Levelcomplete_Modern", kModern},
                            {"Levelcomplete_Stunt", kStunt}};
  for (const auto& m : members)
    for (const Step& s : advanceAtFrontier(m.keys.levels)) {
      run(m.cls, m.keys, m.keys.mode, s, true);
      run(m.cls, m.keys, 9, s, true);  // no mode condition: the puzzle's number changes nothing
    }
}

TEST_F(Completion, AlwaysAdvanceModesCountOnlyInTheirOwnMode) {
  struct Member {
    const char* cls;
    const ModeKeys& keys;
    int modeSelect;
    bool counts;
  };
  const Member members[] = {
      // The whole store is compared: by day the night keys stay, and by night the day keys.
      {"Levelcomplete_towchain", kTowChain, 4, true},
      {"Levelcomplete_towchain", kTowChainNight, 8, true},
      {"Levelcomplete_towchain", kTowChain, 9, false},
      {"Levelcomplete_towchain", kTowChain, 0, false},
      {"Levelcomplete_AJ", kPuzzle, 9, true},
      {"Levelcomplete_AJ", kPuzzle, 4, false},
      {"Levelcomplete_AJ", kPuzzle, 0, false},
  };
  for (const auto& m : members)
    for (const Step& s : alwaysAdvance(m.keys.levels)) run(m.cls, m.keys, m.modeSelect, s, m.counts);
}

TEST_F(Completion, CountsOncePerStartOfThePanel) {
  prefs().setInt("NewLevels", 1);
  loadLevel("Levelcomplete", false);
  step(3);
  EXPECT_EQ(prefs().getInt("NewLevels"), 1) << "nothing before the panel shows";
  Object* panel = root("CompletePanel");
  panel->setActive(true);
  step();
  EXPECT_EQ(prefs().getInt("NewLevels"), 2);
  EXPECT_EQ(prefs().getInt("RedCircle"), 1);

  panel->setActive(false);
  step();
  panel->setActive(true);
  step(3);
  EXPECT_EQ(prefs().getInt("NewLevels"), 2) << "the same panel shown again";
  EXPECT_EQ(prefs().getInt("RedCircle"), 1);

  loadLevel("Levelcomplete");  // the next level's scene
  step();
  EXPECT_EQ(prefs().getInt("NewLevels"), 3);
  EXPECT_EQ(prefs().getInt("RedCircle"), 2);
}

TEST_F(Completion, StuntWritesItsDeveloperLines) {
  struct Case {
    const char* label;
    int current, frontier;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"level 1", 1, 0, {}},
      {"next level", 5, 4, {"complete values of AS_RedCircle: 5"}},
      {"replay", 3, 7, {"inside else  of else condition", "complete values of AS_RedCircle: 7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    device::reset();
    prefs().reset();
    prefs().setInt("AS_NewLevels", c.current);
    prefs().setInt("AS_RedCircle", c.frontier);
    loadLevel("Levelcomplete_Stunt");
    step();
    EXPECT_EQ(device::logLines(), c.lines);
  }
  for (const char* quiet : {"Levelcomplete", "Levelcomplete_Modern", "Levelcomplete_towchain"}) {
    SCOPED_TRACE(quiet);
    device::reset();
    prefs().reset();
    prefs().setInt("ModeSelect", 4);
    prefs().setInt("NewLevels", 3);
    prefs().setInt("RedCircle", 7);
    prefs().setInt("M_NewLevels", 3);
    prefs().setInt("M_RedCircle", 7);
    loadLevel(quiet);
    step();
    EXPECT_TRUE(device::logLines().empty());
  }
}

// From a fresh store: win classic level 1, go back to the menu, and the page shows level 2.
TEST_F(Completion, WinningLevelOneOpensLevelTwoOnThePage) {
  Children b = buttons("Page", 20), r = rings("Page", 20), m = plain("Page", "M", 20);
  json page = {{"name", "Page"},
               {"components", json::array({component("levelslect", {{"lvlss", b.paths}, {"Rings", r.paths}}),
                                           component("unlocking", {{"RedBox", m.paths}})})},
               {"children", append(append(b.objects, r.objects), m.objects)}};
  json level = {{"name", "CompletePanel"}, {"components", json::array({component("Levelcomplete")})}};
  useScenes({{"Boot", R"({"objects": []})"},
             {"MainMenu", json{{"objects", json::array({page})}}.dump()},
             {"Level1", json{{"objects", json::array({level})}}.dump()}});

  prefs().setInt("NewLevels", 1);  // the main menu's floor, then the level button
  scenes().loadScene("Level1");
  step(2);
  EXPECT_EQ(prefs().getInt("RedCircle"), 1);
  EXPECT_EQ(prefs().getInt("NewLevels"), 2);

  scenes().loadScene("MainMenu");
  step(2);
  ASSERT_EQ(scenes().activeName(), "MainMenu");
  EXPECT_TRUE(ringLit(1));
  EXPECT_FALSE(ringLit(0));
  EXPECT_TRUE(buttonAt(0)->interactable);
  EXPECT_TRUE(buttonAt(1)->interactable);
  EXPECT_FALSE(buttonAt(3)->interactable);
  EXPECT_TRUE(activeAt("M", 1));
  EXPECT_FALSE(activeAt("M", 0));
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
