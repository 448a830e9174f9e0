/*
 * Builds the small flight level that the flight controller tests share, and provides the helpers
 * to run and inspect it. FlightTest::build assembles the scene under an inactive root, wires the
 * controller's references by hand, publishes the level manager and activator through their static
 * instances, and activates the root last. begin needs a built level: it runs the first frame and
 * then sets the throttle, after which flyFor advances the game time. SoundLog sits on the level
 * root and collects the clip names of one-shot sounds as frames pass.
 */
#include "flight_controller/flight_fixture.h"

#include <cmath>

#include "state/keys.h"

namespace aero::test {

// One-shot sounds are recognised by the name of their root object. A sound can live for many
// frames, so seen_ remembers objects by identity and each is recorded once, while two objects
// playing the same clip count as two.
void SoundLog::lateUpdate() {
  for (auto& root : engine().activeScene().roots()) {
    if (root->name() != "One shot audio") continue;
    bool known = false;
    for (auto& s : seen_) known = known || s.get() == root.get();
    if (known) continue;
    // Marked as seen before the audio source is looked up, so an object without one is skipped for
    // good.
    seen_.emplace_back(root.get());
    if (auto* src = root->getComponent<AudioSource>()) heard.push_back(src->clip.name);
  }
}

// Adds 1 for each exact match; a clip that was not heard gives 0.
int SoundLog::count(const std::string& clip) const {
  int n = 0;
  for (auto& h : heard) n += h == clip;
  return n;
}

}  // namespace aero::test

using aero::test::SoundLog;
AERO_REGISTER(SoundLog, Behaviour) {}

namespace aero::test {

namespace {

// Makes a one-second clip that turns the object at `path` from 0 to 90 degrees about x. Both
// strings are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
AnimationClipData clip(const std::string& name, const std::string& path) {
  return AnimationClipData::fromJson(Json::parse(
      R"({"name": ")" + name + R"(", "length": 1, "curves": [{"path": ")" + path +
      R"(", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 90]]}]})"));
}

Animation* animationOn(Object* o, std::vector<AnimationClipData> clips) {
  auto* a = o->addComponent<Animation>();
  // With automatic play off, a clip found playing was started by the code under test.
  a->playAutomatically = false;
  a->clips = std::move(clips);
  return a;
}

// The flag is the child's own: under the inactive level even an active child does not run until
// the level is switched on.
Object* child(Object* parent, const std::string& name, bool active = true) {
  Object* o = engine().createObject(name, parent);
  o->setActive(active);
  return o;
}

}  // namespace

void FlightTest::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "MainCamera", "Player", "Environment", "Water", "Envcam", "OpenTyre",
              "box_Trig", "landstay", "AutoLanding", "segull", "rayEm"});
  Prefs::global().setInt(keys::ModeSelect, 3);
  Prefs::global().setInt(keys::health_Index, 100000);
}

void FlightTest::build(const AircraftOptions& opts) {
  options = opts;
  // Tests that loop call build more than once on the same fixture. Without this, new cameras would
  // follow the old ones and the indexes in enabledCamera would be wrong.
  cams.clear();
  MenuManager::plane_number = opts.plane;

  // Everything is wired while the level is inactive, so creation sees the finished scene.
  level = make("Level");
  level->setActive(false);
  sounds = level->addComponent<SoundLog>();

  Object* runway = child(level, "Runway");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0. It runs from z = -100 to 1100
  // and is 40 wide.
  runway->transform()->setPosition({0, -0.5f, 500});
  runway->addComponent<BoxCollider>()->size = {40, 1, 1200};

  Object* camRoot = child(level, "Cameras");
  for (int i = 0; i < 5; ++i) {
    Object* o = child(camRoot, "Cam" + std::to_string(i));
    if (i == 0) o->setTag("MainCamera");
    auto* c = o->addComponent<Camera>();
    // All cameras start disabled, so one that is on later was switched on by the code under test.
    c->setEnabled(false);
    cams.push_back(c);
  }
  auto camera = [&](const std::string& name, Object* parent) {
    auto* c = child(parent, name)->addComponent<Camera>();
    c->setEnabled(false);
    return c;
  };
  crashCam = camera("CrashCam", camRoot);
  envCam = camera("EnvCam", camRoot);
  landingCam = camera("LandingCam", camRoot);

  Object* hud = child(level, "HUD");
  hud->addComponent<Canvas>();
  throttle = child(hud, "Throttle")->addComponent<Slider>();
  speedText = child(hud, "SpeedText")->addComponent<Text>();
  needle = child(hud, "Needle");
  angleMeter = child(hud, "AngleMeter");
  angleRect = angleMeter->addComponent<RectTransform>();
  angleMeter->transform()->setLocalPosition({7, 0, 3});
  counterVal = child(hud, "CounterVal")->addComponent<Text>();
  counterText = child(hud, "CounterText")->addComponent<Text>();
  counterText->text = "route";
  x1Btn = child(hud, "X1");
  btnHold = child(hud, "Hold", false);
  Object* brakeButton = child(hud, "BrakeButton");
  // The path in a clip must match the name of a child of the animated object, here the BrakeObj
  // created next.
  brakeAnim = animationOn(brakeButton, {clip("brake_anim", "BrakeObj")});
  brakeObj = child(brakeButton, "BrakeObj", false);
  Object* gearButton = child(hud, "GearButton");
  gearButtonAnim = animationOn(gearButton, {clip("landing_gear_btn", "LandingGear"),
                                            clip("landing_gear_btn_blink", "LandingGear")});
  landingGear = child(gearButton, "LandingGear", false);
  gearPressed = child(gearButton, "Pressed");
  gearUnpressed = child(gearButton, "Unpressed", false);
  gearUnpressedTxt = child(gearButton, "UnpressedTxt", false);
  alertRoute = child(hud, "AlertRoute", false);
  alertAltitude = child(hud, "AlertAltitude");
  amazingView = child(hud, "AmazingView", false);
  amazingAnim = animationOn(amazingView, {clip("AmazingView", "")});
  Object* fuelAlert = child(level, "FuelAlert", false);
  Object* cashAlert = child(level, "CashAlert", false);
  centre = child(level, "MissionCentre");

  Object* soundObj = child(level, "Sounds");
  sound = soundObj->addComponent<PlaySound>();
  sound->main_camera = cams[0]->transform();
  // Each clip gets the name of its own field, so the entries in SoundLog::heard tell which sound
  // was played.
  sound->buttonClickSound.name = "buttonClickSound";
  sound->landing_in.name = "landing_in";
  sound->landing_out.name = "landing_out";
  sound->LandedSuccessfully.name = "LandedSuccessfully";
  sound->out_of_route.name = "out_of_route";
  sound->brake.name = "brake";

  aircraft = child(level, "Aircraft");
  aircraft->setTag("Player");
  aircraft->transform()->setPosition(opts.position);
  body = aircraft->addComponent<Rigidbody>();
  // Gravity starts off, so tests can read useGravity as the sign that the controller has let the
  // aircraft fall.
  body->useGravity = false;
  aircraft->addComponent<BoxCollider>()->size = {2, 1, 4};
  Object* g0 = child(aircraft, "Gear0");
  child(g0, "Wheels");
  gear0 = animationOn(g0, {clip("GearRaise", "Wheels"), clip("ladingGear", "Wheels")});
  Object* g1 = child(aircraft, "Gear1");
  child(g1, "Wheels");
  gear2 = animationOn(g1, {clip("aircraft_landing_Gear", "Wheels")});
  engineAudio = aircraft->addComponent<AudioSource>();
  engineAudio->playOnAwake = false;
  engineAudio->mute = true;
  planeFly = child(aircraft, "FlySound")->addComponent<AudioSource>();
  planeFly->playOnAwake = false;
  completeCam = camera("CompleteCam", aircraft);

  heli = aircraft->addComponent<HeliController>();
  heli->aircraft_obj = aircraft;
  heli->gearAnim = gear0;
  heli->gearAnim2 = gear2;
  heli->AmazingView = amazingView;
  heli->AmazingAnim = amazingAnim;
  // Keeps the order of cams, so an index from enabledCamera is also the index in the controller's
  // list.
  for (auto* c : cams) heli->All_camera.emplace_back(c);
  heli->mCameraObj = crashCam;
  heli->missionCompleteCamera = completeCam;
  heli->EnvCamera = envCam;
  heli->LandingCamera = landingCam;
  heli->isPlane_Max = opts.isPlane_Max;
  heli->Throttle = throttle;
  heli->engineAudio = engineAudio;
  heli->x1Btn = x1Btn;
  heli->btnHold = btnHold;
  heli->speedText = speedText->object();
  heli->uiNeedle = needle;
  heli->brakeObj = brakeObj;
  heli->landingGear = landingGear;
  heli->landingGearPressed = gearPressed;
  heli->landingGearUnpressed = gearUnpressed;
  heli->landingGearUnpressed_txt = gearUnpressedTxt;
  // The alarm compares this centre with the aircraft, set on the next line; tests move the centre
  // to put the aircraft outside the area.
  heli->center_object = centre;
  heli->player_center_object = aircraft;
  heli->boundry_val = opts.boundry_val;
  heli->counter_val = counterVal;
  heli->angleMeter = angleMeter->transform();
  heli->anim_Gear_btn = gearButtonAnim;
  heli->anim_Brake_btn = brakeAnim;
  heli->isFly = opts.isFly;
  heli->plane_fly = planeFly;
  heli->plane_audios.push_back({"engine_loop"});
  heli->alert_for_route = alertRoute;
  heli->counter_text = counterText;
  heli->alert_for_Altitude = alertAltitude;
  heli->Speed_particles = child(hud, "SpeedParticles", false);
  heli->air_particles = child(hud, "AirParticles", false);
  speedParticles = heli->Speed_particles.get();
  airParticles = heli->air_particles.get();

  // The level manager and the activator stay asleep: only what they publish is used.
  managers = make("Managers");
  managers->setActive(false);
  gm = managers->addComponent<Game_Manager>();
  gm->isPlaying = true;
  gm->alert_fuel = fuelAlert;
  gm->Alert = cashAlert;
  // The pointer is static and outlives a level, so each build must aim it at its own manager.
  Game_Manager::instance = gm;
  activator = managers->addComponent<plane_activator>();
  // All six slots hold the one aircraft, so any index from 0 to 5 finds it.
  for (int i = 0; i < 6; ++i) activator->players.emplace_back(aircraft);
  plane_activator::instance = activator;

  // Must stay last: the controller wakes with its references, the static instances and the plane
  // number already in place.
  level->setActive(true);
}

// Reads the options that build stored. The throttle has to follow the step, since the first frame
// would overwrite it.
void FlightTest::begin(double dt) {
  step(1, dt);
  setThrottle(options.throttle);
}

void FlightTest::flyFor(double seconds, double dt) {
  // Rounds because the division is inexact: 0.6 / 0.1 comes out just below 6, and truncating would
  // lose a frame.
  step(static_cast<int>(std::lround(seconds / dt)), dt);
}

// The object is set up while inactive, so a trigger never goes live with a default tag, place or
// size. It is a root object, not a child of the level.
Object* FlightTest::volume(const std::string& tag, const Vec3& centreAt, const Vec3& size, bool active) {
  Object* o = make("Volume_" + tag);
  o->setActive(false);
  o->setTag(tag);
  o->transform()->setPosition(centreAt);
  auto* box = o->addComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  o->setActive(active);
  return o;
}

int FlightTest::enabledCamera() const {
  int found = -1;
  for (int i = 0; i < static_cast<int>(cams.size()); ++i) {
    if (!cams[i]->enabled()) continue;
    // A second enabled camera ends the search, so a result of 4 also proves that cameras 0 to 3
    // are off. The crash, environment, landing and completion cameras are not looked at.
    if (found != -1) return -1;
    found = i;
  }
  return found;
}

// Tells apart the two meanings of -1 from enabledCamera: false here means that no flight camera is
// on.
bool FlightTest::anyFlightCameraOn() const {
  for (auto* c : cams)
    if (c->enabled()) return true;
  return false;
}

// Joins the names with single spaces in the order of the clip list, whatever order they were
// started in; the result is empty when nothing plays.
std::string FlightTest::playing(Animation* anim) {
  std::string out;
  for (auto& c : anim->clips)
    if (anim->isPlaying(c.name)) out += (out.empty() ? "" : " ") + c.name;
  return out;
}

}  // namespace aero::test
