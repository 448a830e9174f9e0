/*
 * Builds the small flight level that the flight manager tests run in and gives them ways to look
 * into it. A test passes manager fields to startLevel(), which merges them into a fixed scene
 * text, installs a list of three scenes and loads "Flight". From then on the test moves time
 * forward and reads the scene through slash-separated paths. Sounds are checked by counting the
 * one-shot objects still in the scene, which works because SetUp() registers very long clips under
 * names known here. SetUp() must therefore run before a level is loaded.
 */
#include "flight_manager/level_fixture.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"

namespace aero::test {
namespace {

// Clip fields of the sound manager that the level manager plays; each gets a clip of its own,
// long enough to outlast any test, so the one-shots playing tell which sounds were asked for.
const char* const kClipFields[] = {
    "buttonClickSound", "star_Sound",        "Welldone",         "mission_complete",
    "mission_failed",   "follow_route_line", "pass_through_squares", "increase_speed",
};

// Registration, the scene fields and oneShots() all take the name from here, so the three cannot
// drift apart.
std::string clipName(const std::string& field) { return "fm_" + field; }

// At 1000 samples a second, 600000 samples last 600 s. The clip has one channel, and its constant
// level of 1000 keeps it from being silent.
void registerLongClip(const std::string& name) {
  constexpr int kRate = 1000;
  std::vector<std::int16_t> samples(kRate * 600, 1000);
  audio::registerClip(AudioClip::fromSamples(name, kRate, 1, std::move(samples)));
}

// Component fields refer to other objects by path, so renaming or moving an object means changing
// each path to it, here and in the tests. Some starting states are relied on as well: F11 is the
// one gauge image switched on, "SliderMgr" comes first, and several labels hold "-" to show
// whether they were written. Aircraft0 and Aircraft1 carry the test receiver in place of a
// HeliController.
const char* kLevel = R"({"objects": [
  {"name": "SliderMgr", "components": [{"class": "sliderMgr", "loadingSlider": "Overlay/LoadingSlider"}]},
  {"name": "Overlay", "children": [
    {"name": "LoadingSlider", "active": false,
     "components": [{"class": "Slider"}, {"class": "SplashManager", "enabled": false}]}]},
  {"name": "MainCam", "components": [{"class": "Camera"}]},
  {"name": "IntroCam", "components": [{"class": "LookatPlan"}, {"class": "SmoothFollowBB1", "enabled": false}]},
  {"name": "Sound", "components": [{"class": "PlaySound", "main_camera": "MainCam",
                                    "PlaneAudioSources": ["Sound/Engine"], "FlyAudioSources": ["Sound/Wind"]}],
   "children": [
     {"name": "Engine", "components": [{"class": "AudioSource", "clip": "fm_loop", "loop": true, "playOnAwake": false}]},
     {"name": "Wind", "components": [{"class": "AudioSource", "clip": "fm_loop", "loop": true, "playOnAwake": false}]}]},
  {"name": "Env", "active": false},
  {"name": "Aircraft0", "components": [{"class": "FlightManagerTestReceiver"}]},
  {"name": "Aircraft1", "components": [{"class": "FlightManagerTestReceiver"}]},
  {"name": "Gate", "position": [0, 0, 500]},
  {"name": "FuelAudio", "components": [{"class": "AudioSource", "clip": "fm_loop", "loop": true}]},
  {"name": "HUD", "children": [
    {"name": "Objective"},
    {"name": "GamePlay", "active": false, "components": [{"class": "Animation", "playAutomatically": false,
      "clips": [{"name": "game_play", "length": 1, "wrap": "loop"},
                {"name": "throttle_slide", "length": 1, "wrap": "loop"}]}]},
    {"name": "Throttle", "components": [{"class": "Slider"}]},
    {"name": "HandleAnim", "components": [{"class": "Image"}]},
    {"name": "Hand"},
    {"name": "JoyStick", "active": false},
    {"name": "Pause", "active": false},
    {"name": "Complete", "active": false, "components": [{"class": "Levelcomplete"}], "children": [
      {"name": "Star0", "active": false}, {"name": "Star1", "active": false}, {"name": "Star2", "active": false},
      {"name": "CashEarned", "components": [{"class": "Text"}]},
      {"name": "LifeCash", "components": [{"class": "Text"}]}]},
    {"name": "Failed", "active": false, "children": [
      {"name": "WrongLanding", "active": false}, {"name": "FuelEnd", "active": false}]},
    {"name": "Alert", "active": false},
    {"name": "DLicense", "active": false},
    {"name": "FuelAlert", "active": false},
    {"name": "FuelCounter", "active": false,
     "components": [{"class": "Fuel_count_down", "fuel_counter_bg": "HUD/FuelCounter",
                     "count_down_text": "HUD/FuelCounter/Count"}],
     "children": [{"name": "Count", "components": [{"class": "Text"}]}]},
    {"name": "Loading", "active": false},
    {"name": "Gauge", "children": [
      {"name": "F0", "active": false}, {"name": "F1", "active": false}, {"name": "F2", "active": false},
      {"name": "F3", "active": false}, {"name": "F4", "active": false}, {"name": "F5", "active": false},
      {"name": "F6", "active": false}, {"name": "F7", "active": false}, {"name": "F8", "active": false},
      {"name": "F9", "active": false}, {"name": "F10", "active": false}, {"name": "F11"}]},
    {"name": "WalletCoins", "components": [{"class": "Text", "text": "-"}]},
    {"name": "TotalCoins", "components": [{"class": "Text", "text": "-"}]},
    {"name": "LevelText", "components": [{"class": "Text", "text": "-"}]},
    {"name": "LifeHealth", "components": [{"class": "Text", "text": "-"}]}]},
  {"name": "Manager", "components": [{"class": "Game_Manager",
    "Env": "Env", "WalletCoins": "HUD/WalletCoins", "TotalCoins": "HUD/TotalCoins",
    "D_License": "HUD/DLicense", "Objective_pnl": "HUD/Objective", "current_level_text": "HUD/LevelText",
    "Player_Collection": ["Aircraft0", "Aircraft1"], "gamePlay": "HUD/GamePlay",
    "pauseDialogue": "HUD/Pause", "completeDialogue": "HUD/Complete", "failedDialogue": "HUD/Failed",
    "Alert": "HUD/Alert", "joyStick": "HUD/JoyStick", "Camera_Start_anim": "IntroCam",
    "main_Camera": "MainCam", "loading": "HUD/Loading", "life_Health": "HUD/LifeHealth",
    "stars_on_Complete": ["HUD/Complete/Star0", "HUD/Complete/Star1", "HUD/Complete/Star2"],
    "cashEarned": "HUD/Complete/CashEarned", "lifeCash": "HUD/Complete/LifeCash",
    "Wrong_Landing": "HUD/Failed/WrongLanding", "fuel_end_text": "HUD/Failed/FuelEnd",
    "throtle_Slider": "HUD/Throttle", "handle_anim": "HUD/HandleAnim", "hand": "HUD/Hand",
    "squareCheckPoint": "Gate",
    "fuel": ["HUD/Gauge/F0", "HUD/Gauge/F1", "HUD/Gauge/F2", "HUD/Gauge/F3", "HUD/Gauge/F4",
             "HUD/Gauge/F5", "HUD/Gauge/F6", "HUD/Gauge/F7", "HUD/Gauge/F8", "HUD/Gauge/F9",
             "HUD/Gauge/F10", "HUD/Gauge/F11"],
    "alert_fuel": "HUD/FuelAlert", "fuel_Counter_bg": "HUD/FuelCounter", "fuel_audio": "FuelAudio"}]}]})";

}  // namespace

void FlightLevelTest::SetUp() {
  EngineTest::SetUp();
  registerLongClip("fm_loop");
  for (const char* field : kClipFields) registerLongClip(clipName(field));
  ads = RecordingAds::install();
}

// The clips are dropped only after the engine has been torn down, so no audio source of the scene
// outlives the clip it plays.
void FlightLevelTest::TearDown() {
  EngineTest::TearDown();
  audio::resetClips();
}

// The text is parsed anew on each call, so a test may change the result freely without touching
// the next level.
nlohmann::json FlightLevelTest::levelScene(const nlohmann::json& managerFields) {
  nlohmann::json scene = nlohmann::json::parse(kLevel);
  for (auto& o : scene["objects"]) {
    if (o["name"] == "Sound")
      for (const char* field : kClipFields) o["components"][0][field] = clipName(field);
    // The merge works key by key: a given field replaces the one in the text or is added, and the
    // rest stay. {"current_Level", 2} thus leaves all the object paths in place.
    if (o["name"] == "Manager") o["components"][0].update(managerFields);
  }
  return scene;
}

void FlightLevelTest::startScene(const nlohmann::json& scene) {
  // The order sets the build indices that the leaving tests expect: "Boot" is 0, "MainMenu" 1 and
  // "Flight" 2.
  useScenes({{"Boot", R"({"objects": [{"name": "BootStuff"}]})"},
             {"MainMenu", R"({"objects": [{"name": "MenuStuff"}]})"},
             {"Flight", scene.dump()}});
  ASSERT_TRUE(scenes().loadNow("Flight"));
}

void FlightLevelTest::startLevel(const nlohmann::json& managerFields) { startScene(levelScene(managerFields)); }

void FlightLevelTest::pressBack() {
  Input::get().keyDown("Escape");
  // One frame must pass between key down and key up, so that the level sees the key as pressed
  // during an update.
  step(1, kFrame);
  Input::get().keyUp("Escape");
}

// For "HUD/Gauge/F3" the part before the first slash picks the root "HUD", and "Gauge/F3" is
// looked up below it. A path without a slash names a root. The result is null when the root does
// not exist, so a caller that is unsure has to check it.
Object* FlightLevelTest::object(const std::string& path) {
  auto slash = path.find('/');
  Object* root = eng().activeScene().root(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->findChild(path.substr(slash + 1));
}

// Only the object's own switch is read, not its parents': a child of a hidden dialogue still
// counts as shown if it is switched on itself. An unknown path fails the test and returns false,
// so a typing error cannot pass as "hidden".
bool FlightLevelTest::shown(const std::string& path) {
  Object* o = object(path);
  EXPECT_NE(o, nullptr) << path;
  return o && o->activeSelf();
}

std::string FlightLevelTest::text(const std::string& path) {
  Object* o = object(path);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  EXPECT_NE(t, nullptr) << path;
  return t ? t->text : std::string("<no text>");
}

// Returns all lit images in rising order, not just the first, so a step that forgets to switch off
// the old image shows up as two entries.
std::vector<int> FlightLevelTest::gaugeShown() {
  std::vector<int> out;
  for (int i = 0; i < 12; ++i)
    if (shown("HUD/Gauge/F" + std::to_string(i))) out.push_back(i);
  return out;
}

// Each playing one-shot is a root object of its own, so a sound asked for twice counts as 2.
// Objects already marked for destruction are left out. The count covers the active scene only, so
// compare numbers taken within the same level.
int FlightLevelTest::oneShots(const std::string& clipField) {
  int n = 0;
  for (auto& r : eng().activeScene().roots())
    if (r->name() == "One shot audio" && !r->destroyRequested())
      if (auto* s = r->getComponent<AudioSource>(); s && s->clip.name == clipName(clipField)) ++n;
  return n;
}

bool FlightLevelTest::loopPlaying(const std::string& path) {
  Object* o = object(path);
  AudioSource* s = o ? o->getComponent<AudioSource>() : nullptr;
  EXPECT_NE(s, nullptr) << path;
  return s && s->isPlaying();
}

// The fixture's aircraft have no HeliController, and the errors that say so are expected. All
// others are returned, so a test can require an empty list or exactly one message.
std::vector<std::string> FlightLevelTest::unexpectedErrors() {
  std::vector<std::string> out;
  for (const std::string& e : loggedErrors())
    if (e.find("has no HeliController") == std::string::npos) out.push_back(e);
  return out;
}

}  // namespace aero::test

using aero::test::FlightManagerTestReceiver;
// The scene text names its components by class, so the receiver must be registered before
// Aircraft0 and Aircraft1 can carry it. The method is registered under its name as well, which
// lets it be called by that string.
AERO_REGISTER(FlightManagerTestReceiver, Behaviour) {
  c.method("fuel_end_force", &FlightManagerTestReceiver::fuel_end_force);
}
