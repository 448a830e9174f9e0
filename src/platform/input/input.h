#pragma once
// Input: touches, the two mouse buttons, keys and the gamepad, sampled once per frame.
//
// Events are fed between frames (by the window, the script player or a test) and become this
// frame's state in phase 1 of the frame. A finger shows at most one phase change per frame, so
// nothing is lost when several events of one finger arrive together: a press and a release fed
// before the same frame show Began in that frame and Ended in the next, and moves followed by
// a release show Moved, then Ended. Later events wait for the next frame.
//
// Screen pixels everywhere, origin at the bottom-left corner. The left mouse button is finger 0
// (the primary pointer), the right button the secondary pointer; Escape, Android's back key and
// the gamepad's back button are the back key.

#include <cstdint>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace aero {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* touchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = -1;
  Vec2 position{0, 0};       // pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // since the previous frame; zero in the Began frame
  TouchPhase phase = TouchPhase::Canceled;
  int tapCount = 0;          // 1 for a first tap, 2 for a quick second one near it...
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

class Input : public EngineService {
 public:
  // The one instance; it joins the engine's services the first time it is asked for.
  static Input& get();

  // Two taps of one finger chain into a tap count when the second press comes within this
  // much real time of the first release...
  static constexpr double kMultiTapSeconds = 0.3;
  // ...and lands within this fraction of the shorter screen side of the first press.
  static constexpr float kTapRadiusFraction = 0.05f;

  // ---- feed: events since the last frame, applied in the next beginFrame ------------------
  void fingerDown(int finger, Vec2 pixels);
  void fingerMove(int finger, Vec2 pixels);
  void fingerUp(int finger);
  void fingerCancel(int finger);
  // Key names as SDL_GetKeyName gives them ("Escape", "Up", "W", "Space", "Left Shift");
  // matched without regard to case. Gamepad buttons read as "Gamepad A", "Gamepad Back"...
  void keyDown(const std::string& sdlKeyName);
  void keyUp(const std::string& sdlKeyName);
  // Whether keyDown/keyUp know the name (a key SDL names, or a gamepad button).
  static bool isKeyName(const std::string& name);
  // The right mouse button.
  void secondaryDown(Vec2 pixels);
  void secondaryUp();
  // Pixels; applies at once. Non-positive sizes are refused with a logged error.
  void setScreenSize(int width, int height);
  // A stick or trigger value in -1..1 (sticks: +x right, +y up; triggers 0..1); applies at once.
  void setGamepadAxis(GamepadAxis axis, float value);
  // Mouse (finger 0 and the secondary pointer), SDL touch fingers, keys, the gamepad, window
  // resizes and focus loss (which releases everything held).
  void handleSdlEvent(const SDL_Event& event);

  // ---- read: this frame's state ------------------------------------------------------------
  // Touches in the order they began; those that ended this frame are still listed.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range: a logged error and a touch with finger id -1.
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // 0 = primary (finger 0), 1 = secondary. Held / went down this frame / went up this frame.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  // Finger 0 while it is down, else the last pointer position seen (hover included).
  Vec2 mousePosition() const;
  bool getKey(std::string_view name) const;
  bool getKey(const char* name) const;  // the same, for the key tables' names
  bool getKeyDown(std::string_view name) const;  // this frame only
  bool getKeyUp(std::string_view name) const;    // this frame only
  bool backKeyDown() const;
  float gamepadAxis(GamepadAxis axis) const;
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // ---- EngineService -----------------------------------------------------------------------
  void beginFrame() override;  // phase 1: the queued events become this frame's state
  void reset() override;       // everything released, queues emptied, 1280 x 720

 public:
  // Hears every finger and key fed in, as input-script actions ("down 0 640 360",
  // "key Escape up"): the runner records a player's session through it.
  void setFeedListener(std::function<void(const std::string& action)> listener);

 private:
  Input();
  std::function<void(const std::string&)> feedListener_;
  struct FingerEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger;
    Vec2 pos;
    double time;  // real time when it was fed
  };
  struct KeyEvent {
    std::string key;  // lower case
    bool down;
  };
  struct TouchRecord {
    Touch touch;
    Vec2 previous{0, 0};  // position in the previous frame
    Vec2 beganAt{0, 0};
    float travel = 0;  // furthest distance from beganAt
  };
  struct TapMemory {
    double releasedAt = 0;
    Vec2 pressedAt{0, 0};
    int count = 0;
  };

  void sampleFingers();
  void sampleKeys();
  void sampleSecondary();
  void releaseEverything();
  TouchRecord* live(int finger);
  int tapCountFor(int finger, Vec2 pos, double time) const;
  const TouchRecord* primary() const;
  Vec2 sdlToPixels(std::uint32_t windowId, int x, int y) const;
  int fingerForSdl(std::int64_t sdlFinger, bool allocate);

  int width_ = 1280, height_ = 720;
  std::vector<FingerEvent> fingerQueue_;
  std::vector<KeyEvent> keyQueue_;
  struct SecondaryEvent {
    bool down;
    Vec2 pos;
  };
  std::vector<SecondaryEvent> secondaryQueue_;
  std::vector<TouchRecord> records_;  // live touches, in begin order
  std::vector<Touch> touches_;        // this frame's view of records_
  std::map<int, TapMemory> taps_;
  std::set<std::string> keysHeld_, keysDown_, keysUp_;
  bool secondaryHeld_ = false, secondaryDown_ = false, secondaryUp_ = false;
  Vec2 pointer_{0, 0};  // last pointer position seen
  float axes_[6] = {0, 0, 0, 0, 0, 0};
  std::map<std::int64_t, int> sdlFingers_;  // SDL finger id -> our finger id
  std::map<std::int32_t, _SDL_GameController*> pads_;
};

}  // namespace aero
