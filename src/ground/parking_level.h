#pragma once
// What the two ground-mode level managers share: the panels and controls the scene wires to
// both, the level root chosen by a level key, the driving-control style, the fail step and
// the panel buttons that behave alike. Each manager keeps its own outcome statics and passes
// them in, so the two modes never see each other's flags.

#include <vector>

#include "platform/core/object.h"

namespace ground {

using ObjectRef = aero::Ref<aero::Object>;
using ObjectRefs = std::vector<ObjectRef>;

// The 1-based `level` names entry level - 1 of `roots`; only 1 to `count` activates one.
void activateLevel(const aero::Component& owner, const ObjectRefs& roots, int level, int count,
                   const char* field);

// Each completed ground level pays this much into "Dollars".
inline constexpr int kLevelReward = 500;
void payLevelReward();

// The time scale of a paused ground level: physics and waits creep on, they do not stop.
inline constexpr float kPausedTimeScale = 0.01f;

// The ads service's top-left banner, when there is an ads service.
void showTopLeftBanner();

// The outcome flags a trigger component raises and the manager polls once per frame.
struct Outcome {
  bool& dropBool;  // the vehicle reached the finish
  bool& isFailed;  // an obstacle ended the level
};

// The flags the main menu reads when it opens again.
struct ReturnFlags {
  bool& IsHelipnl;  // open the mode's level page
  bool& nextt;      // the mode is finished: open the mode selection
};

class ParkingLevel : public aero::Behaviour {
 public:
  ObjectRef SteeringGreen;
  ObjectRef Button_left, Button_right;
  ObjectRef failPanel;
  ObjectRef pausePanel;
  ObjectRef completePanel;
  ObjectRef driveButtons;  // the vehicle controller's on-screen driving controls
  ObjectRef Controlss;     // the level's other on-screen controls
  ObjectRef Loading;       // shown while the menu scene is about to load
  ObjectRef Sound;         // inactive while a panel is up
  ObjectRefs lvls;         // level roots, entry n - 1 for level n, all inactive in the scene

  // Control-style buttons: 1 steering wheel, 0 touch buttons, stored in "control".
  void stearing();
  void arrow();
  // Pause slows game time to kPausedTimeScale behind the pause panel; Resume restores it.
  void Pause();
  void Resume();
  void Replay();
  void Home();
  // Scheduled by name 3 s after Next.
  void MoveNexttt();

  static constexpr int kMenuScene = 1;

 protected:
  // With `pausesListener`, Pause also pauses every sound and Resume lets them play again.
  explicit ParkingLevel(bool pausesListener) : pausesListener_(pausesListener) {}

  void show(const ObjectRef& target, bool active, const char* field) const;
  void showDriving(bool shown) const;  // driveButtons and Controlss together

  // The stored "control" style, 0 or 1, switches the vehicle; any other value keeps its style.
  void applyStoredControl() const;
  // The level starts open: neither outcome flagged, exactly one still to come.
  void beginLevel(const Outcome& flags);
  // The fail panel, once, and only when no finish is flagged in the same frame.
  void failStep(const Outcome& flags);
  // Steps of Next once the mode's level key is known: the menu opens on the mode selection
  // after the last level, else on the level page behind the loading overlay.
  void leaveLevel(int levelKey, int lastLevel, const ReturnFlags& flags);

  // True from the start of the level until it has completed or failed.
  bool checkcf = false;

 private:
  bool pausesListener_;
};

// The scene fields and the shared handlers, registered on each manager class.
template <class T>
void parkingLevelFields(aero::ClassBuilder<T>& c) {
  using L = ParkingLevel;
  c.field("SteeringGreen", static_cast<ObjectRef T::*>(&L::SteeringGreen))
      .field("Button_left", static_cast<ObjectRef T::*>(&L::Button_left))
      .field("Button_right", static_cast<ObjectRef T::*>(&L::Button_right))
      .field("failPanel", static_cast<ObjectRef T::*>(&L::failPanel))
      .field("pausePanel", static_cast<ObjectRef T::*>(&L::pausePanel))
      .field("completePanel", static_cast<ObjectRef T::*>(&L::completePanel))
      .field("driveButtons", static_cast<ObjectRef T::*>(&L::driveButtons))
      .field("Controlss", static_cast<ObjectRef T::*>(&L::Controlss))
      .field("Loading", static_cast<ObjectRef T::*>(&L::Loading))
      .field("Sound", static_cast<ObjectRef T::*>(&L::Sound))
      .field("lvls", static_cast<ObjectRefs T::*>(&L::lvls));
  c.method("stearing", &L::stearing)
      .method("arrow", &L::arrow)
      .method("Pause", &L::Pause)
      .method("Resume", &L::Resume)
      .method("Replay", &L::Replay)
      .method("Home", &L::Home)
      .method("MoveNexttt", &L::MoveNexttt);
}

}  // namespace ground
