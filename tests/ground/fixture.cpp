/*
 * Builds the level scenes as JSON text and gives the tests their view of the running scene. SetUp
 * registers the tags and the build list, levelScene joins a manager's references with the objects
 * they name, and the lookups then read the live scene by path. The reference paths and the object
 * names are written separately and have to agree. Lookups go through obj, so an object already
 * marked for destruction counts as missing for the others too.
 */
#include "ground/fixture.h"

#include "platform/core/engine.h"

namespace aero::test {

namespace {

std::string levelRoots(const std::string& parent, int count) {
  std::string roots = "{\"name\": \"" + parent + "\", \"children\": [";
  for (int i = 1; i <= count; ++i)
    roots += std::string(i > 1 ? ", " : "") + "{\"name\": \"L" + std::to_string(i) + "\", \"active\": false}";
  return roots + "]}";
}

// Must match the names levelRoots gives: ("Levels", 2) yields ["Levels/L1", "Levels/L2"], counted
// from 1.
std::string rootRefs(const std::string& parent, int count) {
  std::string refs = "[";
  for (int i = 1; i <= count; ++i) refs += std::string(i > 1 ? ", " : "") + "\"" + parent + "/L" + std::to_string(i) + "\"";
  return refs + "]";
}

}  // namespace

void GroundTest::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "Player", "Finish", "fail", "fail1", "Hurdle", "Crash", "Complete"});
  // The order is the build index: the tow-chain scene has to stay at 2 and the stunt scene at 3,
  // as kTowChainScene and kStuntScene say.
  useScenes({{"Boot", R"({"objects": []})"},
             {"MainMenu", R"({"objects": []})"},
             {"TowChainMode", levelScene("TowChainParking")},
             {"AirPlaneStuntMode", levelScene("StuntParking")}});
}

// Every panel starts as a ground level's scene has it: the driving controls and the sound up,
// the panels, the overlay and the pop-up down, the level roots inactive.
std::string GroundTest::levelScene(const std::string& manager) {
  const bool tow = manager == "TowChainParking";
  const std::string own = tow ? R"("Env": "Env", "popup": "UI/Popup")"
                              : R"("skySpeed": 4)";
  // Both managers get 15 level roots, although the stunt cases treat 10 as the last level. A stunt
  // key of 11 therefore has a root that could be enabled, which lets a test show that it is not.
  return R"({"objects": [
    {"name": "Manager", "components": [{"class": ")" + manager + R"(",
      "SteeringGreen": "UI/SteeringGreen", "Button_left": "UI/ButtonLeft", "Button_right": "UI/ButtonRight",
      "failPanel": "UI/Fail", "pausePanel": "UI/Pause", "completePanel": "UI/Complete",
      "driveButtons": "UI/DriveButtons", "Controlss": "UI/Controls", "Loading": "UI/Loading",
      "Sound": "Sound", "lvls": )" + rootRefs("Levels", 15) + ", " + own + R"(}]},
    {"name": "Env", "active": false},
    {"name": "Sky", "components": [{"class": "RenderSettings"}]},
    {"name": "UI", "children": [
      {"name": "SteeringGreen"}, {"name": "ButtonLeft"}, {"name": "ButtonRight"},
      {"name": "Fail", "active": false}, {"name": "Pause", "active": false},
      {"name": "Complete", "active": false}, {"name": "DriveButtons"}, {"name": "Controls"},
      {"name": "Loading", "active": false}, {"name": "Popup", "active": false}]},
    {"name": "Sound"},
    )" + levelRoots("Levels", 15) + R"(,
    {"name": "Analytics", "components": [{"class": ")" + (tow ? "towChainAnalytics" : "StuntAnalytics") +
         R"(", "lvls": )" + rootRefs("Analytics/Events", 15) + R"(}],
     "children": [)" + levelRoots("Events", 15) + R"(]},
    {"name": "Vehicle", "position": [0, 0, 0], "components": [
      {"class": "Rigidbody", "useGravity": false}, {"class": "BoxCollider"}, {"class": "VehicleController"}]}
  ]})";
}

Object* GroundTest::obj(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (auto& r : Engine::get().activeScene().roots()) {
    if (r->name() != root || r->destroyRequested()) continue;
    return slash == std::string::npos ? r.get() : r->findChild(path.substr(slash + 1));
  }
  return nullptr;
}

// A missing object fails the test as well as returning false, so a misspelt path cannot satisfy an
// EXPECT_FALSE.
bool GroundTest::shown(const std::string& path) const {
  const Object* o = obj(path);
  EXPECT_NE(o, nullptr) << path;
  return o && o->activeSelf();
}

std::string GroundTest::activeLevels(const std::string& parent) const {
  std::string out;
  const Object* p = obj(parent);
  // A visible marker instead of "", which would read as no active level.
  if (!p) return "(no " + parent + ")";
  for (std::size_t i = 0; i < p->childCount(); ++i)
    if (p->child(i)->activeSelf()) out += (out.empty() ? "" : " ") + p->child(i)->name();
  return out;
}

VehicleController* GroundTest::vehicle() const {
  Object* o = obj("Vehicle");
  return o ? o->getComponent<VehicleController>() : nullptr;
}

Object* GroundTest::volume(const std::string& name, const std::string& tag, const Vec3& pos) {
  Object* o = make(name);
  o->setTag(tag);
  o->transform()->setPosition(pos);
  auto* box = o->addComponent<BoxCollider>();
  box->size = Vec3(2);
  box->isTrigger = true;
  return o;
}

void GroundTest::glide(Object* who, const Vec3& to, int steps) {
  const Vec3 from = who->transform()->position();
  for (int i = 1; i <= steps; ++i) {
    // The stride is the distance divided by `steps`: 40 units in the default ten is 4 a frame,
    // enough for a small body to jump over a 2-unit volume between two physics steps. Long ways
    // need more steps.
    who->transform()->setPosition(from + (to - from) * (static_cast<float>(i) / steps));
    frames(1);
  }
}

}  // namespace aero::test
