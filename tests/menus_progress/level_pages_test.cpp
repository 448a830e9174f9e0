// Level pages, unlock markers and objective panels of every mode, across progress states.
#include <algorithm>
#include <optional>

#include "menus/levelslect.h"
#include "menus/objectives.h"
#include "menus/unlocking.h"
#include "progress_fixture.h"

namespace aero::test {
namespace {

using Rule = LevelButtonRule;
// Slot count for a page that drives its whole ring list. ringCount and drivenRings turn it into a
// real number, so it must not be compared with a ring index directly.
constexpr int kAll = -1;

// One row per page class. The tests predict the buttons by applying atStart once and everyFrame
// after it to the scene's own state, so a page whose two rules differ, such as levelslect_Modern,
// can be told apart from one that keeps a single rule.
struct PageMember {
  const char* cls;
  const char* currentKey;
  const char* frontierKey;
  int ringSlots;  // kAll: every ring of the list
  Rule atStart;
  Rule everyFrame;
  int levels;
};

// Tests below pick rows by position: 0 for classic, 2 for Rescue and 3 for Modern. A new row
// belongs at the end.
const PageMember kPages[] = {
    {"levelslect", "NewLevels", "RedCircle", 20, Rule::UpToFrontier, Rule::UpToFrontier, 15},
    {"levelslect_trainny", "T_NewLevels", "T_RedCircle", 20, Rule::UpToFrontier, Rule::UpToFrontier, 10},
    {"levelslect_Rescue", "R_NewLevels", "R_RedCircle", kAll, Rule::WholeList, Rule::WholeList, 10},
    {"levelslect_Modern", "M_NewLevels", "M_RedCircle", kAll, Rule::WholeList, Rule::UpToFrontier, 8},
    {"levelslect_towChain", "TC_NewLevels", "TC_RedCircle", 15, Rule::WholeList, Rule::WholeList, 15},
    {"levelselect_towchain_light", "TC_Light_NewLevels", "TC_Light_RedCircle", 15, Rule::WholeList, Rule::WholeList, 15},
    {"levelslect_stunt", "AS_NewLevels", "AS_RedCircle", 20, Rule::UpToFrontier, Rule::UpToFrontier, 10},
    {"levelslect_AJ", "AJ_NewLevels", "AJ_RedCircle", 15, Rule::WholeList, Rule::WholeList, 15},
};

const char* const kCurrentKeys[] = {"NewLevels",    "T_NewLevels",        "R_NewLevels",  "M_NewLevels",
                                    "TC_NewLevels", "TC_Light_NewLevels", "AS_NewLevels", "AJ_NewLevels"};
const char* const kFrontierKeys[] = {"RedCircle",    "T_RedCircle",        "R_RedCircle",  "M_RedCircle",
                                     "TC_RedCircle", "TC_Light_RedCircle", "AS_RedCircle", "AJ_RedCircle"};

// Every other mode's keys hold values of their own, so reading the wrong mode shows.
void seedOtherModes(Prefs& prefs, const char* currentKey, const char* frontierKey) {
  for (const char* k : kCurrentKeys)
    if (std::string(k) != currentKey) prefs.setInt(k, 9);
  // No progress state uses a frontier of 12, so a page that reads another mode's frontier opens
  // buttons 0 to 12 and fails the comparison.
  for (const char* k : kFrontierKeys)
    if (std::string(k) != frontierKey) prefs.setInt(k, 12);
}

struct Progress {
  const char* label;
  std::optional<int> current, frontier;  // nullopt: key absent
};

// The progress states of a mode with `levels` levels.
std::vector<Progress> progressStates(int levels) {
  // A frontier of n leaves level n + 1 open, hence current 1 with frontier 0 and 5 with 4. The
  // finished state goes one past the end: 15 levels give current 16 and frontier 15, an index that
  // a list with 15 slots no longer holds.
  return {
      {"fresh store", std::nullopt, std::nullopt},
      {"first visit", 1, 0},
      {"mid-progress", 5, 4},
      {"replay below the frontier", 3, 7},
      {"finished", levels + 1, levels},
  };
}

// The highest frontier in the progress states is 15, so buttons 16 to 19 stay beyond it and show
// what a rule does to locked buttons.
constexpr int kButtons = 20;

class LevelPages : public ProgressTest {
 protected:
  // Two rings more than the slots, so that a page writing past its slots is caught. With kAll
  // there is no such tail, and all 22 rings are driven.
  int ringCount(const PageMember& m) { return m.ringSlots == kAll ? 22 : m.ringSlots + 2; }
  int drivenRings(const PageMember& m) { return m.ringSlots == kAll ? ringCount(m) : m.ringSlots; }

  void loadPage(const PageMember& m) {
    // The paths start with the root's name, so the root must be called "Page"; buttonAt and
    // ringLit look there too.
    Children b = buttons("Page", kButtons), r = rings("Page", ringCount(m));
    json page = {{"name", "Page"},
                 {"components", json::array({component(m.cls, {{"lvlss", b.paths}, {"Rings", r.paths}})})},
                 {"children", append(b.objects, r.objects)}};
    loadScene(json{{"objects", json::array({page})}}.dump());
  }

  // What the button rule leaves: buttons up to the frontier pressable; the others cleared by
  // the whole-list rule and kept by the other.
  static void applyRule(std::vector<bool>& pressable, Rule rule, int frontier) {
    for (int i = 0; i < static_cast<int>(pressable.size()); ++i) {
      // Button i stands for level i + 1, so frontier 4 opens buttons 0 to 4, which are levels 1 to
      // 5. A frontier of -1 opens none.
      if (i <= frontier)
        pressable[i] = true;
      else if (rule == Rule::WholeList)
        pressable[i] = false;
    }
  }
  // The starting point before either rule: the pressable pattern that the fixture writes into the
  // scene.
  static std::vector<bool> sceneButtons() {
    std::vector<bool> v(kButtons);
    for (int i = 0; i < kButtons; ++i) v[i] = sceneInteractable(i);
    return v;
  }

  void expectButtons(const std::vector<bool>& expected) {
    for (int i = 0; i < kButtons; ++i) EXPECT_EQ(buttonAt(i)->interactable, expected[i]) << "button " << i;
  }
  void expectRings(const PageMember& m, int current) {
    for (int i = 0; i < ringCount(m); ++i) {
      // Levels count from 1 and rings from 0, so current 0 lights no driven ring. On a finished
      // page with 15 slots, current 16 points at ring 15, past the slots: the driven rings are all
      // dark, and rings 15 and 16 stay lit as built.
      bool expected = i < drivenRings(m) ? i == current - 1 : true;  // beyond the slots: untouched
      EXPECT_EQ(ringLit(i), expected) << "ring " << i;
    }
  }
};

TEST_F(LevelPages, ButtonsAndRingsAcrossProgressStates) {
  for (const auto& m : kPages) {
    for (const auto& p : progressStates(m.levels)) {
      SCOPED_TRACE(std::string(m.cls) + ", " + p.label);
      // The store outlives a pass of the loop, and the fresh state needs its two keys absent, not
      // left over from the state before.
      prefs().reset();
      seedOtherModes(prefs(), m.currentKey, m.frontierKey);
      if (p.current) prefs().setInt(m.currentKey, *p.current);
      if (p.frontier) prefs().setInt(m.frontierKey, *p.frontier);
      loadPage(m);
      step();

      // With frontier 4, classic keeps the scene's state above it, so buttons 6 and 8 stay
      // pressable while 5 and 7 stay locked. Modern's start rule clears all of these first, and
      // its every-frame rule then changes nothing more.
      std::vector<bool> expected = sceneButtons();
      // An absent key counts as 0, here and for the rings: a fresh store opens button 0 but lights
      // no driven ring.
      applyRule(expected, m.atStart, p.frontier.value_or(0));
      applyRule(expected, m.everyFrame, p.frontier.value_or(0));
      expectButtons(expected);
      expectRings(m, p.current.value_or(0));
      EXPECT_TRUE(loggedErrors().empty());
    }
  }
}

// The frontier is absent and reads as 0. Button 1 is the one to check, because it starts locked in
// the scene; this page's rule does not clear buttons that start pressable, such as button 2.
TEST_F(LevelPages, FreshClassicPageOpensOnlyLevelOne) {
  prefs().setInt("NewLevels", 1);  // the main menu's floor
  loadPage(kPages[0]);
  step();
  EXPECT_TRUE(ringLit(0));
  EXPECT_FALSE(ringLit(1));
  EXPECT_TRUE(buttonAt(0)->interactable);
  EXPECT_FALSE(buttonAt(1)->interactable);
}

// The page re-applies both keys every frame: a level button moves the ring at once, and a
// frontier change reaches the buttons under the member's every-frame rule.
TEST_F(LevelPages, FollowKeyChangesWhileShown) {
  for (const auto& m : kPages) {
    SCOPED_TRACE(m.cls);
    prefs().reset();
    prefs().setInt(m.currentKey, 5);
    prefs().setInt(m.frontierKey, 7);
    loadPage(m);
    step();
    // The expectation is carried through the whole pass and not rebuilt, because under
    // UpToFrontier a button once opened stays open. The start rule is applied here alone, since
    // the page is not loaded again.
    std::vector<bool> expected = sceneButtons();
    applyRule(expected, m.atStart, 7);
    applyRule(expected, m.everyFrame, 7);
    expectButtons(expected);

    prefs().setInt(m.currentKey, 2);  // a level button
    // Dropping the frontier from 7 to 2 separates the rules: WholeList locks buttons 3 to 7,
    // UpToFrontier leaves them open. The lit ring moves from index 4 to index 1 under both.
    prefs().setInt(m.frontierKey, 2);
    step();
    applyRule(expected, m.everyFrame, 2);
    expectButtons(expected);
    expectRings(m, 2);

    // Button 9 starts locked in the scene and lay above both earlier frontiers, so it opens now
    // under either rule.
    prefs().setInt(m.frontierKey, 9);
    step();
    applyRule(expected, m.everyFrame, 9);
    expectButtons(expected);

    prefs().setInt(m.currentKey, 0);
    // At -1 a whole-list page locks even button 0, whereas the other pages keep what they have
    // opened so far.
    prefs().setInt(m.frontierKey, -1);  // nothing is open, nothing lit
    step();
    applyRule(expected, m.everyFrame, -1);
    expectButtons(expected);
    expectRings(m, 0);
  }
}

// Modern clears the locked buttons once, before its first frame, and afterwards only opens:
// lowering the frontier leaves them pressable, unlike Rescue, which clears them every frame.
TEST_F(LevelPages, ModernClearsOnceRescueEveryFrame) {
  // References into the table and not copies, so that comparing addresses with m below tells the
  // two pages apart.
  const PageMember& rescue = kPages[2];
  const PageMember& modern = kPages[3];
  for (const PageMember* m : {&rescue, &modern}) {
    SCOPED_TRACE(m->cls);
    prefs().reset();
    prefs().setInt(m->frontierKey, 4);
    loadPage(*m);
    step();
    EXPECT_FALSE(buttonAt(6)->interactable);  // pressable in the scene, cleared at start
    prefs().setInt(m->frontierKey, 1);
    step();
    // Button 3 starts locked in the scene, was opened by frontier 4 and lies above frontier 1.
    // Rescue locks it again, Modern leaves it open.
    EXPECT_EQ(buttonAt(3)->interactable, m == &modern);
  }
}

TEST_F(LevelPages, ShortListsAndBrokenEntries) {
  // Lists shorter than the slots are simply shorter.
  Children b = buttons("Page", 3), r = rings("Page", 2);
  json page = {{"name", "Page"},
               {"components", json::array({component("levelslect", {{"lvlss", b.paths}, {"Rings", r.paths}})})},
               {"children", append(b.objects, r.objects)}};
  // Frontier 10 lies far past the last button, index 2, and the page has 20 ring slots for two
  // rings, so it must stop at the end of each list without logging.
  prefs().setInt("NewLevels", 2);
  prefs().setInt("RedCircle", 10);
  loadScene(json{{"objects", json::array({page})}}.dump());
  step();
  EXPECT_TRUE(buttonAt(2)->interactable);
  EXPECT_TRUE(ringLit(1));
  EXPECT_FALSE(ringLit(0));
  EXPECT_TRUE(loggedErrors().empty());

  // A destroyed button is scene data's fault: logged once, the rest still follow the keys.
  buttonAt(2)->interactable = false;
  // B1 sits before button 2, which was locked by hand just above. Seeing button 2 pressable again
  // proves that the page gets past the broken entry, and running three frames shows that the
  // message is not repeated.
  eng().destroy(child("Page", "B1"));
  step(3);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("lvlss[1]"), std::string::npos) << loggedErrors()[0];
  EXPECT_TRUE(buttonAt(2)->interactable);
}

// ---- unlock markers ----

struct MarkerMember {
  const char* cls;
  const char* frontierKey;
  int slots;
  int levels;
};

const MarkerMember kMarkers[] = {
    {"unlocking", "RedCircle", 20, 15},
    {"unlocking_trainny", "T_RedCircle", 20, 10},
    {"unlocking_Rescue", "R_RedCircle", 10, 10},
    {"unlocking_Modern", "M_RedCircle", 10, 8},
    {"unlocking_TowChain", "TC_RedCircle", 15, 15},
    {"unlocking_TowChainLight", "TC_Light_RedCircle", 15, 15},
    {"unlocking_StuntMode", "AS_RedCircle", 20, 10},
    {"unlocking_AJ", "AJ_RedCircle", 15, 15},
};

class UnlockMarkers : public ProgressTest {
 protected:
  void loadMarkers(const MarkerMember& m, int count) {
    Children boxes = plain("Page", "M", count);
    json page = {{"name", "Page"},
                 {"components", json::array({component(m.cls, {{"RedBox", boxes.paths}})})},
                 {"children", boxes.objects}};
    loadScene(json{{"objects", json::array({page})}}.dump());
  }
};

TEST_F(UnlockMarkers, MarkerStandsOnTheFrontier) {
  for (const auto& m : kMarkers) {
    std::vector<Progress> states = progressStates(m.levels);
    // A negative frontier matches no index, so the page has to hide its markers in all slots.
    states.push_back({"negative frontier", 1, -1});
    for (const auto& p : states) {
      SCOPED_TRACE(std::string(m.cls) + ", " + p.label);
      prefs().reset();
      seedOtherModes(prefs(), "", m.frontierKey);
      // Only the frontier is taken from the state, because the expected marker does not depend on
      // the state's current level.
      if (p.frontier) prefs().setInt(m.frontierKey, *p.frontier);
      const int count = m.slots + 2;
      loadMarkers(m, count);
      step();
      const int frontier = p.frontier.value_or(0);
      // A finished tow chain page has frontier 15 and 15 slots, so markers 0 to 14 are hidden and
      // the two extra ones stay active, untouched. A finished classic page has 20 slots and shows
      // marker 15.
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(activeAt("M", i), i < m.slots ? i == frontier : true) << "marker " << i;
      EXPECT_TRUE(loggedErrors().empty());
    }
  }
}

TEST_F(UnlockMarkers, ClassicFinishedMarksTheSixteenthSlot) {
  prefs().setInt("RedCircle", 15);
  loadMarkers(kMarkers[0], 20);
  step();
  EXPECT_TRUE(activeAt("M", 15));
  EXPECT_FALSE(activeAt("M", 14));
}

TEST_F(UnlockMarkers, PlacedOncePerPageStart) {
  prefs().setInt("RedCircle", 2);
  loadMarkers(kMarkers[0], 20);
  step();
  prefs().setInt("RedCircle", 5);
  step(3);
  // Switching the page off and on must not count as a new start: the marker stays on 2 although
  // the key now says 5. The step in between lets the page spend a frame switched off.
  root("Page")->setActive(false);
  step();
  root("Page")->setActive(true);
  step(3);
  EXPECT_TRUE(activeAt("M", 2));
  EXPECT_FALSE(activeAt("M", 5));

  // Loading builds a new component, whose own start reads the key again and finds 5.
  loadMarkers(kMarkers[0], 20);  // the menu scene again
  step();
  EXPECT_FALSE(activeAt("M", 2));
  EXPECT_TRUE(activeAt("M", 5));
}

TEST_F(UnlockMarkers, MissingMarkerIsLoggedOnce) {
  prefs().setInt("RedCircle", 3);
  Children boxes = plain("Page", "M", 5);
  json page = {{"name", "Page"}, {"children", boxes.objects}};
  loadScene(json{{"objects", json::array({page})}}.dump());
  Object* p = root("Page");
  // The gap has to exist before the component first runs, because markers are placed once, at its
  // start.
  eng().destroyNow(p->findChild("M1"));
  auto* marker = p->addComponent<unlocking>();  // wired by code after M1 is gone
  // Index 1 is pushed like the others, so the list keeps five entries and M3 stays at index 3.
  for (int i = 0; i < 5; ++i) marker->RedBox.emplace_back(p->findChild("M" + std::to_string(i)));
  step(2);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("RedBox[1]"), std::string::npos) << loggedErrors()[0];
  // Both checked markers lie behind the gap, so they are right only if the component carries on
  // after logging it.
  EXPECT_TRUE(activeAt("M", 3));
  EXPECT_FALSE(activeAt("M", 4));
}

// ---- objective panels ----

struct ObjectiveMember {
  const char* cls;
  const char* currentKey;
  int slots;
};

const ObjectiveMember kObjectives[] = {
    {"objectives", "NewLevels", 20},
    {"objectives_trainny", "T_NewLevels", 20},
    {"objectives_Rescue", "R_NewLevels", 10},
    {"objectives_towchain", "TC_NewLevels", 20},
};

class ObjectivePanels : public ProgressTest {
 protected:
  void loadPanels(const ObjectiveMember& m, int count) {
    Children panels = plain("Page", "O", count);
    json page = {{"name", "Page"},
                 {"components", json::array({component(m.cls, {{"Objctive", panels.paths}})})},
                 {"children", panels.objects}};
    loadScene(json{{"objects", json::array({page})}}.dump());
  }
};

TEST_F(ObjectivePanels, ShowTheCurrentLevelsObjectiveWhenAsked) {
  for (const auto& m : kObjectives) {
    struct Case {
      const char* label;
      std::optional<int> current;
    };
    // Past the slots means level 21 on a 20-slot panel: index 20 exists in the scene but is not
    // driven, so the driven panels all go dark.
    const Case cases[] = {{"absent", std::nullopt}, {"level 1", 1}, {"level 3", 3}, {"past the slots", m.slots + 1}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(m.cls) + ", " + c.label);
      prefs().reset();
      seedOtherModes(prefs(), m.currentKey, "");
      if (c.current) prefs().setInt(m.currentKey, *c.current);
      const int count = m.slots + 2;
      loadPanels(m, count);
      step(2);
      for (int i = 0; i < count; ++i) EXPECT_TRUE(activeAt("O", i)) << "only the scene event acts";

      // No frame runs between the message and the checks, so the panels must switch within the
      // call itself.
      root("Page")->sendMessage("ShowObjective", {}, true);
      // An absent key gives 0 - 1 = -1, which matches no panel and hides the driven ones.
      const int shown = c.current.value_or(0) - 1;
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(activeAt("O", i), i < m.slots ? i == shown : true) << "panel " << i;
      EXPECT_TRUE(loggedErrors().empty());
    }
  }
}

// Day level 2 means panel 1. Had the night key been read, its level 6 would show panel 5 instead.
TEST_F(ObjectivePanels, TowChainPanelsFollowTheDayKeyInEitherMode) {
  prefs().setInt("ModeSelect", 8);
  prefs().setInt("TC_Light_NewLevels", 6);
  prefs().setInt("TC_NewLevels", 2);
  loadPanels(kObjectives[3], 20);
  root("Page")->sendMessage("ShowObjective", {}, true);
  EXPECT_TRUE(activeAt("O", 1));
  EXPECT_FALSE(activeAt("O", 5));
}

}  // namespace
}  // namespace aero::test
