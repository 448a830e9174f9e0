// The airport-jam levels of the manifest, proven twice: the solver finds every board solvable
// and the boards rise in their fewest moves; the puzzle bot then solves each level in the game
// through finger drags, from a fresh settings store, and the win panel, the bookkeeping and the
// way back to the menu follow. The scene built from a board is checked against the board.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "app/puzzle_pilot.h"
#include "menus/menu_manager.h"
#include "platform/animation/player.h"
#include "platform/core/assets.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "puzzle/car_escape_game_play.h"
#include "puzzle/level_selection_car_escape.h"
#include "puzzle/raycast_checker.h"
#include "puzzle/touch_drag.h"
#include "state/keys.h"
#include "state/manifest.h"
#include "state/modes.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using Json = nlohmann::json;

constexpr double kDt = 0.02;
constexpr int kMaxFrames = 6000;  // the longest level takes about 1500
constexpr const char* kScene = "CarEscapeGamePlay";

// ---- boards ---------------------------------------------------------------------------------

// A vehicle of a board as the level data gives it: its cells, top row first.
struct Piece {
  char name = 0;
  int col = 0, row = 0;  // top-left cell
  int length = 0;
  bool vertical = false;
};

// The board rows of every puzzle level of the manifest, by level number.
std::map<int, std::vector<std::string>> manifestBoards() {
  std::ifstream in(levels::Manifest::fileIn(dataDir()));
  const Json doc = Json::parse(in);
  std::map<int, std::vector<std::string>> out;
  for (const Json& m : doc.at("modes")) {
    if (m.at("number") != mode::AirPortJam) continue;
    int n = 0;
    for (const Json& level : m.at("levels")) out[++n] = level.at("place").at("rows").get<std::vector<std::string>>();
  }
  return out;
}

std::vector<Piece> pieces(const std::vector<std::string>& rows) {
  std::map<char, Piece> found;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const char ch = rows[r][c];
      if (ch == '.') continue;
      auto [it, fresh] = found.try_emplace(ch, Piece{ch, c, r, 0, false});
      Piece& p = it->second;
      if (!fresh) p.vertical = c == p.col;
      ++p.length;
    }
  std::vector<Piece> out;
  for (auto& [name, p] : found) out.push_back(p);
  return out;
}

// The world centre of a piece: one cell is one unit, the board centred on the origin.
Vec2 centreOf(const Piece& p, int width, int height) {
  const float x = p.col - width / 2.0f + 0.5f, y = height / 2.0f - p.row - 0.5f;
  return p.vertical ? Vec2(x, y - (p.length - 1) / 2.0f) : Vec2(x + (p.length - 1) / 2.0f, y);
}

// ---- the solver -------------------------------------------------------------------------------

Json runSolver(const std::string& args) {
  const std::string command = "python3 '" + (dataDir() / "tools" / "puzzle" / "solve.py").string() + "' --json " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return Json();
  std::string text;
  char buffer[4096];
  while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  if (pclose(pipe) != 0) return Json();
  return Json::parse(text, nullptr, false);
}

struct BoardCase {
  const char* name;
  std::vector<std::string> rows;
  int moves;  // fewest; -1 unsolvable, -2 refused as a board
};

class SolverBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(SolverBoards, FindsTheFewestMovesOrNone) {
  const BoardCase& c = GetParam();
  std::string args = "--rows";
  for (const std::string& r : c.rows) args += " '" + r + "'";
  const Json out = runSolver(args);
  ASSERT_TRUE(out.is_array() && out.size() == 1) << "python3 runs tools/puzzle/solve.py";
  const Json& r = out[0];
  const int moves = r.contains("error") ? -2 : r.at("moves").is_null() ? -1 : static_cast<int>(r.at("moves").size());
  EXPECT_EQ(moves, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverBoards,
    ::testing::Values(BoardCase{"AlreadyClear", {"P..", "P..", "..."}, 0},
                      BoardCase{"OneSlide", {"P..", "P..", "AA."}, 1},
                      // The blocker's way is itself blocked: two moves, not one long one.
                      BoardCase{"AChainOfTwo", {"P..", "P.B", "AAB", "..."}, 2},
                      // Sliding two cells at once counts as one move.
                      BoardCase{"AFarSlideIsOneMove", {"P...", "P...", "AA..", "...."}, 1},
                      BoardCase{"AWallOfVehicles", {"P..", "P..", "AAA"}, -1},
                      // An upright blocker in the exit's column could leave the apron by the exit.
                      BoardCase{"UprightInTheExitColumn", {"P..", "P..", "A..", "A.."}, -2},
                      BoardCase{"ABentVehicle", {"P..", "PA.", ".AA"}, -2},
                      BoardCase{"NoPlayer", {"AA.", "...", "..."}, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleSolver, TheLevelsAreSolvableDistinctAndRiseFromTwoMovesToAtLeast25) {
  const Json out = runSolver("");
  ASSERT_TRUE(out.is_array()) << "python3 runs tools/puzzle/solve.py";
  const levels::Mode* m = levels::Manifest::get().mode(mode::AirPortJam);
  ASSERT_TRUE(m);
  ASSERT_EQ(static_cast<int>(out.size()), m->levelCount);
  std::set<std::vector<std::string>> boards;
  int last = 0;
  for (const Json& r : out) {
    const int n = r.at("level");
    ASSERT_FALSE(r.contains("error")) << "level " << n << ": " << r.at("error");
    ASSERT_FALSE(r.at("moves").is_null()) << "level " << n << " cannot be solved";
    const int moves = static_cast<int>(r.at("moves").size());
    if (n == 1) {
      EXPECT_EQ(moves, 2) << "the first level";
    }
    EXPECT_GT(moves, last) << "level " << n << " is no harder than the one before it";
    last = moves;
    EXPECT_TRUE(boards.insert(r.at("rows").get<std::vector<std::string>>()).second) << "level " << n << " repeats a board";
  }
  EXPECT_GE(last, 25) << "the last level";
}

TEST(PuzzleSolver, TheBotsMoveListsAreTheSolversForTheSameBoards) {
  const Json out = runSolver("");
  ASSERT_TRUE(out.is_array());
  const auto lists = app::PuzzlePilot::readMoves(dataDir(), kScene);
  const auto boards = manifestBoards();
  for (const Json& r : out) {
    const int n = r.at("level");
    const std::string root = "Level" + std::to_string(n);
    ASSERT_TRUE(lists.count(root)) << root;
    const auto& list = lists.at(root);
    ASSERT_EQ(list.size(), r.at("moves").size()) << root;
    // Each drag ends where the solver's slide puts the vehicle.
    std::vector<Piece> ps = pieces(boards.at(n));
    const int width = static_cast<int>(boards.at(n)[0].size()), height = static_cast<int>(boards.at(n).size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string name = r.at("moves")[i][0];
      const int cells = r.at("moves")[i][1];
      Piece& p = *std::find_if(ps.begin(), ps.end(), [&](const Piece& q) { return q.name == name[0]; });
      (p.vertical ? p.row : p.col) += cells;
      const Vec2 want = centreOf(p, width, height);
      EXPECT_NEAR(list[i].to.x, want.x, 1e-4f) << root << " move " << i;
      EXPECT_NEAR(list[i].to.y, want.y, 1e-4f) << root << " move " << i;
      EXPECT_NE(list[i].vehicle.find(name == "P" ? std::string("/Player") : "/Vehicle_" + name), std::string::npos)
          << root << " move " << i;
    }
  }
}

// ---- the scene --------------------------------------------------------------------------------

class PuzzleLevels : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    anim::Service::get().join();
    ASSERT_TRUE(SceneManager::get().loadProject(dataDir()));
  }

  // A first run's keys as the boot scene leaves them, with the puzzle's level page pressed at
  // level n after the levels before it were won.
  static void storeReaching(int n) {
    Prefs& p = Prefs::global();
    p.setInt(keys::Level, 1);
    p.setInt(keys::Sounds, 1);
    p.setInt(keys::ModeSelect, mode::AirPortJam);
    p.setInt(keys::AJ_NewLevels, n);
    p.setInt(keys::AJ_RedCircle, n - 1);
  }

  Object* find(const std::string& path) { return eng().find(path); }
  bool shown(const std::string& path) {
    Object* o = find(path);
    return o && o->activeInHierarchy();
  }
  // Frames until `done` holds, at most `limit`; the frames run.
  template <class Done>
  int until(Done done, int limit = kMaxFrames) {
    int frames = 0;
    while (!done() && frames < limit) {
      step(1, kDt);
      ++frames;
    }
    return frames;
  }

  static std::string errors() {
    std::string all;
    for (const auto& e : loggedErrors()) all += "\n  " + e;
    return all;
  }
};

TEST_F(PuzzleLevels, EachLevelRootIsBuiltFromItsBoard) {
  for (const auto& [n, rows] : manifestBoards()) {
    storeReaching(n);
    ASSERT_TRUE(SceneManager::get().loadNow(kScene));
    const std::string root = "Level" + std::to_string(n);
    SCOPED_TRACE(root);
    ASSERT_TRUE(shown(root));
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    const std::vector<Piece> ps = pieces(rows);
    Object* vehicles = find(root + "/Vehicles");
    ASSERT_TRUE(vehicles);
    EXPECT_EQ(vehicles->transform()->childCount() + 1, ps.size()) << "one object per vehicle of the board";
    for (const Piece& p : ps) {
      const std::string path = root + (p.name == 'P' ? std::string("/Player") : std::string("/Vehicles/Vehicle_") + p.name);
      Object* v = find(path);
      ASSERT_TRUE(v) << path;
      const Vec3 at = v->transform()->position();
      const Vec2 want = centreOf(p, width, height);
      EXPECT_NEAR(at.x, want.x, 1e-4f) << path;
      EXPECT_NEAR(at.y, want.y, 1e-4f) << path;
      auto* body = v->getComponent<Rigidbody2D>();
      auto* box = v->getComponent<BoxCollider2D>();
      ASSERT_TRUE(body && box && v->getComponent<TouchDrag>()) << path;
      EXPECT_TRUE(body->isKinematic()) << path;
      EXPECT_EQ(body->gravityScale, 0) << path;
      EXPECT_TRUE(body->freezeRotation) << path;
      EXPECT_EQ(body->freezePositionX, p.vertical) << path << ": held to its axis";
      EXPECT_EQ(body->freezePositionY, !p.vertical) << path << ": held to its axis";
      const float along = p.vertical ? box->size.y : box->size.x, across = p.vertical ? box->size.x : box->size.y;
      EXPECT_GT(along, p.length - 0.25f) << path;
      EXPECT_LT(along, p.length - 0.05f) << path << ": resting neighbours must not touch";
      EXPECT_LT(across, 0.95f) << path;
    }
    // The exit: straight below the player's vehicle, past the bottom row.
    Object* exit = find(root + "/Finish");
    ASSERT_TRUE(exit);
    const Piece& player = *std::find_if(ps.begin(), ps.end(), [](const Piece& q) { return q.name == 'P'; });
    EXPECT_NEAR(exit->transform()->position().x, centreOf(player, width, height).x, 1e-4f);
    EXPECT_LT(exit->transform()->position().y, -height / 2.0f);
    EXPECT_TRUE(find(root + "/Player")->getComponent<RaycastChecker>());
  }
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

// Every puzzle level of the manifest.
std::vector<int> puzzleLevels() {
  std::vector<int> out;
  if (const levels::Mode* m = levels::Manifest::get().mode(mode::AirPortJam))
    for (const levels::Level& l : m->levels)
      if (l.built) out.push_back(l.number);
  return out;
}

class EachPuzzleLevel : public PuzzleLevels, public ::testing::WithParamInterface<int> {};

TEST_P(EachPuzzleLevel, TheBotSolvesItByDragsAndNextLeadsBackToThePuzzlePage) {
  const int n = GetParam();
  const int count = levelCount(mode::AirPortJam);
  const std::string root = "Level" + std::to_string(n);
  storeReaching(n);
  ASSERT_TRUE(SceneManager::get().loadNow(kScene));
  app::PuzzlePilot::get().enable(true);
  step(1, kDt);
  ASSERT_TRUE(shown(root));
  EXPECT_EQ(device::orientation(), device::Orientation::Portrait);
  EXPECT_FALSE(shown(root + "/Player/Headlights")) << "the lane is blocked at the start";
  for (int k = 1; k <= count; ++k)
    EXPECT_EQ(shown("Analytics/Level" + std::to_string(k) + "Analytics"), k == n) << "analytics object " << k;

  const int frames = until([&] { return shown("Canvas/WinPanel"); });
  ASSERT_TRUE(shown("Canvas/WinPanel")) << root << ": no win after " << frames << " frames, at move "
                                        << app::PuzzlePilot::get().moveIndex() << errors();
  EXPECT_EQ(app::PuzzlePilot::get().moveIndex(),
            static_cast<int>(app::PuzzlePilot::readMoves(dataDir(), kScene).at(root).size()))
      << "the win came before the last of the solver's moves";
  EXPECT_EQ(Prefs::global().getInt(keys::AJ_NewLevels), n + 1);
  EXPECT_EQ(Prefs::global().getInt(keys::AJ_RedCircle), n);

  until([&] { return SceneManager::get().activeName() == "MainMenu"; }, 600);
  ASSERT_EQ(SceneManager::get().activeName(), "MainMenu");
  step(2, kDt);
  if (n < count) {
    EXPECT_TRUE(shown("Canvas2D/LevelSel_AJ")) << "the puzzle's level page";
    EXPECT_EQ(device::orientation(), device::Orientation::Portrait) << "the puzzle's page is portrait too";
  } else {
    EXPECT_TRUE(shown("Canvas/Mode_selection")) << "the mode selection after the last level";
    EXPECT_EQ(device::orientation(), device::Orientation::LandscapeLeft);
  }
  EXPECT_FALSE(CarEscapeGamePlay::IsHelipnl_2d || CarEscapeGamePlay::nextt_2d) << "the menu clears its flags";
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

INSTANTIATE_TEST_SUITE_P(Manifest, EachPuzzleLevel, ::testing::ValuesIn(puzzleLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// ---- the puzzle's rules on a real apron (level 1) ------------------------------------------------
//
// Level 1: the player's vehicle upright at x -0.5 (cells 1 and 2 of its column), a fuel truck
// across the lane below it (centre -0.5, 0) and a car below that (0, -1); the exit below.

class LevelOneApron : public PuzzleLevels {
 protected:
  void SetUp() override {
    PuzzleLevels::SetUp();
    storeReaching(1);
    ASSERT_TRUE(SceneManager::get().loadNow(kScene));
    step(1, kDt);
  }
  static Vec2 pixels(Vec2 world) {
    const Vec3 s = Camera::main()->worldToScreenPoint(Vec3(world, 0));
    return Vec2(s.x, s.y);
  }
  // A finger down at `from`, slid through `path` in steps of at most 0.1, one per frame, then up.
  void drag(Vec2 from, const std::vector<Vec2>& path) {
    Input::get().fingerDown(0, pixels(from));
    step(1, kDt);
    Vec2 at = from;
    for (Vec2 to : path)
      while (glm::length(to - at) > 1e-5f) {
        const Vec2 gap = to - at;
        at += glm::length(gap) <= 0.1f ? gap : gap * (0.1f / glm::length(gap));
        Input::get().fingerMove(0, pixels(at));
        step(1, kDt);
      }
    step(2, kDt);
    Input::get().fingerUp(0);
    step(2, kDt);
  }
  Vec2 centre(const std::string& path) {
    const Vec3 p = find(path)->transform()->position();
    return Vec2(p.x, p.y);
  }
};

struct DragCase {
  const char* name;
  Vec2 from;
  std::vector<Vec2> path;
  const char* vehicle;  // under Level1
  Vec2 ends;
};

class ApronDrag : public LevelOneApron, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ApronDrag, TheVehicleEndsWhereTheRulesLetIt) {
  const DragCase& c = GetParam();
  drag(c.from, c.path);
  const Vec2 at = centre(std::string("Level1/") + c.vehicle);
  EXPECT_NEAR(at.x, c.ends.x, 0.02f);
  EXPECT_NEAR(at.y, c.ends.y, 0.02f);
  for (const char* v : {"Player", "Vehicles/Vehicle_A", "Vehicles/Vehicle_B"}) {
    Object* o = find(std::string("Level1/") + v);
    EXPECT_TRUE(o->getComponent<Rigidbody2D>()->isKinematic()) << v << ": let go when the finger lifts";
    EXPECT_FALSE(o->getComponent<TouchDrag>()->ColTouched) << v;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApronDrag,
    ::testing::Values(
        DragCase{"AFreeSlideAlongTheAxis", {-0.5f, 0}, {{1.5f, 0}}, "Vehicles/Vehicle_B", {1.5f, 0}},
        // The finger wanders across the axis a little; the body keeps to its axis.
        DragCase{"AcrossTheAxisTheBodyKeepsToIt", {0, -1}, {{-1.5f, -0.8f}}, "Vehicles/Vehicle_A", {-1.5f, -1}},
        // Begun on empty apron, the finger slides over the truck and on: nothing moves.
        DragCase{"BegunOnEmptyApron", {1.5f, 2}, {{-0.5f, 0}, {1.5f, 0}}, "Vehicles/Vehicle_B", {-0.5f, 0}},
        // The player's vehicle runs into the truck and loses the finger, which goes on over the
        // car; back over the vehicle, it follows again with the offset of its first grab (0.3).
        DragCase{"BlockedThenFollowsAgain", {-0.5f, 1.8f}, {{-0.5f, -1.5f}, {-0.5f, 2.5f}}, "Player", {-0.5f, 2.2f}},
        // The kerb stops the truck; the finger goes past it and the truck stays at the kerb.
        DragCase{"TheKerbStopsIt", {-0.5f, 0}, {{3.4f, 0}}, "Vehicles/Vehicle_B", {1.57f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExitCase {
  const char* name;
  const char* exitName;  // the exit object renamed to this
  const char* exitTag;
  bool clears;
};

class ApronExit : public LevelOneApron, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ApronExit, OnlyAnExitNamedFinishLightsTheVehicleUp) {
  const ExitCase& c = GetParam();
  Object* exit = find("Level1/Finish");
  exit->setName(c.exitName);
  exit->setTag(c.exitTag);
  auto* checker = find("Level1/Player")->getComponent<RaycastChecker>();
  step(5, kDt);
  // The truck in the lane is hit first, whatever lies beyond it.
  EXPECT_FALSE(checker->isFinish);
  EXPECT_FALSE(shown("Level1/Player/Headlights"));

  drag({0, -1}, {{-1.5f, -1}});  // the car aside
  drag({-0.5f, 0}, {{1.5f, 0}});  // the truck out of the lane
  step(5, kDt);
  EXPECT_EQ(checker->isFinish, c.clears);
  EXPECT_EQ(shown("Level1/Player/Headlights"), c.clears);
  EXPECT_EQ(shown("Level1/Player/Arrows"), c.clears);

  // A tap on the vehicle drives it out only when the way is clear.
  Input::get().fingerDown(0, pixels(centre("Level1/Player")));
  step(1, kDt);
  Input::get().fingerUp(0);
  until([&] { return shown("Canvas/WinPanel"); }, 150);
  EXPECT_EQ(shown("Canvas/WinPanel"), c.clears);
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

INSTANTIATE_TEST_SUITE_P(Cases, ApronExit,
                         ::testing::Values(ExitCase{"NamedFinish", "Finish", "Untagged", true},
                                           ExitCase{"TaggedFinishButNamedOtherwise", "Exit", "Finish", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second route: the puzzle's own selection screen, reached from the puzzle scene's levels
// button, picks a level that the bot then solves.
TEST_F(PuzzleLevels, TheSelectionScreenPicksALevelThatTheBotSolves) {
  storeReaching(3);
  ASSERT_TRUE(SceneManager::get().loadNow(kScene));
  step(1, kDt);
  auto tap = [&](const std::string& path) {
    Object* button = find(path);
    ASSERT_TRUE(button) << path;
    auto centre = ui::screenCenterOf(*button);
    ASSERT_TRUE(centre) << path;
    Input::get().fingerDown(0, *centre);
    step(1, kDt);
    Input::get().fingerUp(0);
    step(1, kDt);
  };
  tap("Canvas/HUD/Levels");
  step(1, kDt);
  ASSERT_EQ(SceneManager::get().activeName(), "SampleScene");
  EXPECT_TRUE(shown("Canvas/ModePanel"));
  tap("Canvas/ModePanel/Play");
  ASSERT_TRUE(shown("Canvas/LevelsPanel"));
  EXPECT_TRUE(find("Canvas/LevelsPanel/Grid/Level1")->getComponent<Button>()->interactable);
  EXPECT_FALSE(find("Canvas/LevelsPanel/Grid/Level2")->getComponent<Button>()->interactable)
      << "nothing was picked on this screen yet in this run";
  tap("Canvas/LevelsPanel/Grid/Level1");
  until([&] { return SceneManager::get().activeName() == kScene; }, 200);
  ASSERT_EQ(SceneManager::get().activeName(), kScene);
  step(1, kDt);
  EXPECT_TRUE(shown("Level1"));
  EXPECT_FALSE(shown("Level3")) << "the pick replaces the level of the menu's key";

  app::PuzzlePilot::get().enable(true);
  until([&] { return shown("Canvas/WinPanel"); });
  EXPECT_TRUE(shown("Canvas/WinPanel"));
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

// A level picked later on the main menu's puzzle page is the one played, not the selection
// screen's earlier pick.
TEST_F(PuzzleLevels, TheMenusPuzzlePageReplacesAnEarlierSelectionScreenPick) {
  storeReaching(1);
  Prefs::global().setInt(keys::Mode, 1);
  LevelSelectionCarEscape::LevelNoBegineer = 2;
  ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
  step(1, kDt);
  MenuManager* menu = eng().findComponent<MenuManager>();
  ASSERT_TRUE(menu);
  menu->AJ_Lvls(4);
  ASSERT_TRUE(SceneManager::get().loadNow(kScene));
  step(1, kDt);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(shown("Level" + std::to_string(n)), n == 4) << n;
}

}  // namespace
}  // namespace aero::test
