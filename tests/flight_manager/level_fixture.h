#pragma once
// A small flight level for the level manager's tests: the manager with every panel, text and
// gauge image it drives, the sound manager with engine and wind loops, the loading overlay on
// "SliderMgr", the completion bookkeeping on the completion dialog, the fuel countdown on its
// panel and two stand-in aircraft (no flight controller) that log the messages they receive.
// Build list: 0 "Boot", 1 "MainMenu", 2 "Flight".

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flight/game_manager.h"
#include "platform/ads/recording_ads.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "support/harness.h"

namespace aero::test {

// Counts the named messages an aircraft receives.
class FlightManagerTestReceiver : public Behaviour {
 public:
  int fuelEnds = 0;
  void fuel_end_force() { ++fuelEnds; }
};

// Public throughout, so tables of cases can hold lambdas that drive the level.
class FlightLevelTest : public EngineTest {
 public:
  static constexpr double kFrame = 0.05;  // seconds of real time per frame
  static constexpr int kFlightIndex = 2;

  void SetUp() override;
  void TearDown() override;

  // Installs the build list with a flight scene whose manager gets `managerFields` on top of
  // the defaults, and loads it at once as the router's load would. Nothing has run yet.
  void startLevel(const nlohmann::json& managerFields = nlohmann::json::object());
  // The level scene's JSON with those manager fields, for tests that change more of it.
  static nlohmann::json levelScene(const nlohmann::json& managerFields);
  void startScene(const nlohmann::json& scene);

  // Frames of kFrame until `seconds` of real time have passed.
  void run(double seconds) { step(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  // One frame in which the back key goes down.
  void pressBack();

  Game_Manager* gm() { return find<Game_Manager>(); }
  // A root of the active scene or an object under it ("HUD/Pause"), inactive ones included.
  Object* object(const std::string& path);
  bool shown(const std::string& path);
  std::string text(const std::string& path);
  // Gauge images shown, by index.
  std::vector<int> gaugeShown();
  // One-shots of a PlaySound clip field ("star_Sound") playing now.
  int oneShots(const std::string& clipField);
  bool loopPlaying(const std::string& path);
  Prefs& prefs() { return Prefs::global(); }
  // Logged errors but the one the stand-in aircraft cause (they carry no flight controller).
  std::vector<std::string> unexpectedErrors();

  RecordingAds* ads = nullptr;
};

}  // namespace aero::test
