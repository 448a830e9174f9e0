#include "app/puzzle_pilot.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "puzzle/car_wining_animation.h"
#include "puzzle/raycast_checker.h"
#include "puzzle/scenes.h"
#include "puzzle/win_zone.h"

namespace aero::app {
namespace {

// Frames the win panel is looked at before its next button is pressed.
constexpr int kPanelLookFrames = 40;
// Frames the finger rests at the end of a drag before it lifts.
constexpr int kSettleFrames = 2;

Vec2 centreOf(const Object& o) {
  const Vec3 p = o.transform()->position();
  return Vec2(p.x, p.y);
}

std::optional<Vec2> toScreen(Vec2 world) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const Vec3 s = camera->worldToScreenPoint(Vec3(world, 0));
  return Vec2(s.x, s.y);
}

Object* nextButton(const WinZone& zone) {
  Object* panel = zone.WinPanel.get();
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  Object* next = panel->findChild("Next");
  return next && next->activeInHierarchy() ? next : nullptr;
}

}  // namespace

PuzzlePilot& PuzzlePilot::get() {
  static PuzzlePilot bot;
  return bot;
}

void PuzzlePilot::enable(bool on) {
  if (on) hands_.join(*this);
  if (!on) release();
  enabled_ = on;
  level_.reset();
  move_ = -1;
}

void PuzzlePilot::reset() {
  enabled_ = false;
  fingerDown_ = nextTapped_ = panelSeen_ = false;
  hands_.forget();
  level_.reset();
  moves_.clear();
  move_ = -1;
  settle_ = 0;
  movesFrom_.clear();
  allMoves_.clear();
}

std::map<std::string, std::vector<PuzzlePilot::Move>> PuzzlePilot::readMoves(const std::filesystem::path& dataDir,
                                                                             const std::string& scene) {
  std::map<std::string, std::vector<Move>> out;
  const std::filesystem::path file = dataDir / "scenes" / (scene + "_moves.json");
  std::ifstream in(file);
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& level : doc.at("levels")) {
      std::vector<Move>& list = out[level.at("root").get<std::string>()];
      for (const auto& m : level.at("moves"))
        list.push_back({m.at("vehicle").get<std::string>(), Vec2(m.at("to").at(0).get<float>(), m.at("to").at(1).get<float>())});
    }
  } catch (const std::exception& e) {
    logError(file.string() + ": no move list for the puzzle bot (" + e.what() + ")");
    out.clear();
  }
  return out;
}

void PuzzlePilot::release() {
  if (fingerDown_) Input::get().fingerUp(0);
  fingerDown_ = false;
  settle_ = 0;
}


void PuzzlePilot::endFrame() {
  if (!enabled_) return;
  hands_.nextFrame();

  Engine& engine = Engine::get();
  RaycastChecker* checker = engine.findComponent<RaycastChecker>();
  WinZone* zone = engine.findComponent<WinZone>();
  Object* level = checker && checker->object()->transform()->parent()
                      ? checker->object()->transform()->parent()->object()
                      : nullptr;
  if (!level || !zone) {
    release();
    level_.reset();
    return;
  }
  if (level != level_.get()) {
    // A new level (or the same one reloaded): its list from the top.
    if (movesFrom_ != dataDir()) {
      allMoves_ = readMoves(dataDir(), puzzle::kPuzzleScene);
      movesFrom_ = dataDir();
    }
    release();
    level_ = Ref<Object>(level);
    auto it = allMoves_.find(level->name());
    moves_ = it == allMoves_.end() ? std::vector<Move>() : it->second;
    move_ = 0;
    nextTapped_ = panelSeen_ = false;
  }

  if (Object* next = nextButton(*zone)) {
    release();
    // A look at the panel first, as a player takes; then one tap: the panel stays up behind
    // the loading overlay until the menu loads.
    if (!panelSeen_) {
      panelSeen_ = true;
      hands_.pause(kPanelLookFrames);
    }
    if (!nextTapped_ && hands_.tap(*next)) nextTapped_ = true;
    return;
  }
  Object* player = checker->object();
  if (auto* out = player->getComponent<CarWiningAnimation>(); out && out->enabled()) {
    release();  // driving out: nothing to do but wait for the win panel
    return;
  }
  if (!fingerDown_ && checker->Headlights && checker->Headlights->activeSelf()) {
    if (auto at = toScreen(centreOf(*player))) hands_.tap(*at);
    return;
  }
  if (move_ < 0 || move_ >= static_cast<int>(moves_.size())) return;
  const Move& m = moves_[move_];
  Object* vehicle = engine.find(m.vehicle);
  if (!vehicle) {
    logErrorOnce("puzzle bot: no vehicle " + m.vehicle + " in the active level");
    return;
  }
  drag(*vehicle, m.to);
}

void PuzzlePilot::drag(Object& vehicle, Vec2 to) {
  Input& in = Input::get();
  if (!fingerDown_) {
    if (!hands_.tapReady()) return;
    if (glm::length(centreOf(vehicle) - to) <= kArrived) {
      ++move_;
      return;
    }
    // Grabbed at its centre, so the finger's goal is the vehicle's.
    finger_ = centreOf(vehicle);
    auto at = toScreen(finger_);
    if (!at) return;
    in.fingerDown(0, *at);
    fingerDown_ = true;
    settle_ = kSettleFrames;
    return;
  }
  const Vec2 gap = to - finger_;
  const float length = glm::length(gap);
  if (length > 1e-4f) {
    finger_ += length <= kStride ? gap : gap * (kStride / length);
    if (auto at = toScreen(finger_)) in.fingerMove(0, *at);
    return;
  }
  // At the goal: let the vehicle catch up, then lift. A vehicle that was stopped on the way
  // is dragged again from where it stands.
  if (settle_-- > 0) return;
  in.fingerUp(0);
  fingerDown_ = false;
  hands_.pause(0);
  if (glm::length(centreOf(vehicle) - to) <= kArrived) ++move_;
}

}  // namespace aero::app
