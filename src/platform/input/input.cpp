/*
 * Turns SDL events, or events fed by hand, into input state sampled once a frame. Presses, moves
 * and releases join queues in the order they are fed; screen size and gamepad axes change at once.
 * beginFrame drains the queues, letting a finger, a key or the secondary button show one change a
 * frame and keeping what is left, in order, for the next. The touch, button and key readers look
 * at that sampled state, not at the queues, so their answers hold until the next beginFrame or
 * reset.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/log.h"

namespace aero {

namespace {

std::string lower(const std::string& s) {
  std::string out = s;
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast through unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Such a touch stays listed for the one frame that shows its end; the next sampleFingers erases
// its record.
bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Real time as the frame loop counts it, so recorded and scripted runs tap alike.
double now() { return Engine::get().time().realtime; }

// Our names for the gamepad buttons, indexed by SDL_GameControllerButton.
const char* padButtonName(int button) {
  static const char* names[] = {"A",          "B",          "X",          "Y",
                                "Back",       "Guide",      "Start",      "Left Stick",
                                "Right Stick", "Left Shoulder", "Right Shoulder", "Up",
                                "Down",       "Left",       "Right"};
  // An index past the table gives nullptr. isKeyName ends its loop on that, and handleSdlEvent
  // ignores such a button.
  if (button < 0 || button >= static_cast<int>(std::size(names))) return nullptr;
  return names[button];
}

}  // namespace

// Asks SDL first, then tries the text after the "gamepad " prefix against the button table,
// ignoring case. The bare prefix with nothing after it is refused by the size test.
bool Input::isKeyName(const std::string& name) {
  if (SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN) return true;
  const std::string pad = "gamepad ";
  if (name.size() <= pad.size() || SDL_strncasecmp(name.c_str(), pad.c_str(), pad.size()) != 0) return false;
  for (int b = 0; const char* button = padButtonName(b); ++b)
    if (SDL_strcasecmp(button, name.c_str() + pad.size()) == 0) return true;
  return false;
}

// There is no default case, so a compiler can warn when a phase is added without a name; "?" is
// left for values outside the enum.
const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

Input& Input::get() {
  static Input instance;
  return instance;
}

// In the frame loop from the first frame on, whoever reads input first.
[[maybe_unused]] static const bool kInputJoined = (Input::get(), true);

Input::Input() { Engine::get().addService(this, ServiceSlot::Input); }

// ---- feed ---------------------------------------------------------------------------------

void Input::setFeedListener(std::function<void(const std::string&)> listener) {
  // An empty function stops the reporting, since the finger and key feed methods test the listener
  // before they build the text.
  feedListener_ = std::move(listener);
}

void Input::fingerDown(int finger, Vec2 pixels) {
  // The time is taken when the event is fed, not when it is sampled, so an event that waits a
  // frame or more in the queue still counts correctly for multi-taps.
  fingerQueue_.push_back({FingerEvent::Down, finger, pixels, now()});
  if (feedListener_)
    feedListener_("down " + std::to_string(finger) + " " + formatNumber(pixels.x) + " " + formatNumber(pixels.y));
}
void Input::fingerMove(int finger, Vec2 pixels) {
  fingerQueue_.push_back({FingerEvent::Move, finger, pixels, now()});
  if (feedListener_)
    feedListener_("move " + std::to_string(finger) + " " + formatNumber(pixels.x) + " " + formatNumber(pixels.y));
}
void Input::fingerUp(int finger) {
  fingerQueue_.push_back({FingerEvent::Up, finger, {}, now()});
  if (feedListener_) feedListener_("up " + std::to_string(finger));
}
void Input::fingerCancel(int finger) {
  fingerQueue_.push_back({FingerEvent::Cancel, finger, {}, now()});
  if (feedListener_) feedListener_("up " + std::to_string(finger));  // scripts know no cancel
}

void Input::keyDown(const std::string& sdlKeyName) {
  if (sdlKeyName.empty()) return;
  // Stored in lower case because the key sets and the readers compare that way; the listener gets
  // the spelling the caller used.
  keyQueue_.push_back({lower(sdlKeyName), true});
  if (feedListener_) feedListener_("key " + sdlKeyName + " down");
}
void Input::keyUp(const std::string& sdlKeyName) {
  if (sdlKeyName.empty()) return;
  keyQueue_.push_back({lower(sdlKeyName), false});
  if (feedListener_) feedListener_("key " + sdlKeyName + " up");
}

// Queued apart from the fingers, and not reported to the feed listener.
void Input::secondaryDown(Vec2 pixels) { secondaryQueue_.push_back({true, pixels}); }
void Input::secondaryUp() { secondaryQueue_.push_back({false, {}}); }

void Input::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    logError("Input::setScreenSize(" + std::to_string(width) + ", " + std::to_string(height) +
             "): the screen needs a positive size; keeping " + std::to_string(width_) + " x " +
             std::to_string(height_));
    return;
  }
  width_ = width;
  height_ = height;
}

void Input::setGamepadAxis(GamepadAxis axis, float value) {
  // clamp would let a NaN through, so anything not finite becomes a centred stick.
  if (!std::isfinite(value)) value = 0;
  axes_[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// ---- sampling -----------------------------------------------------------------------------

void Input::beginFrame() {
  sampleFingers();
  sampleKeys();
  // Runs after sampleFingers so that, when both set pointer_ in one frame, the position of the
  // secondary press is the one that stays.
  sampleSecondary();
}

// Also finds a touch that ended this frame. The pointer goes into records_, so a push_back or
// erase there makes it invalid.
Input::TouchRecord* Input::live(int finger) {
  for (auto& r : records_)
    if (r.touch.fingerId == finger) return &r;
  return nullptr;
}

// Gives the tap count for a new press. On a 1280 x 720 screen the radius is 0.05 * 720 = 36
// pixels: after a first tap released at 10.0 s, a press at 10.2 s and 20 pixels away counts 2,
// while one at 10.4 s starts again at 1. Distance is measured from the previous press, not from
// the first of the chain.
int Input::tapCountFor(int finger, Vec2 pos, double time) const {
  auto it = taps_.find(finger);
  if (it == taps_.end()) return 1;
  float radius = kTapRadiusFraction * static_cast<float>(std::min(width_, height_));
  bool soon = time - it->second.releasedAt <= kMultiTapSeconds;
  bool near = glm::length(pos - it->second.pressedAt) <= radius;
  return soon && near ? it->second.count + 1 : 1;
}

void Input::sampleFingers() {
  // Touches shown as ended last frame are gone now.
  std::erase_if(records_, [](const TouchRecord& r) { return finished(r.touch.phase); });
  // Must come before any event is applied: deltas and the Moved or Stationary choice compare
  // against where the finger stood last frame.
  for (auto& r : records_) r.previous = r.touch.position;

  // Per finger, this frame: `settled` once it showed a phase change (later events wait),
  // `moved` once a move was taken (a release then waits, so the move is seen first).
  struct FrameState {
    bool settled = false, moved = false, began = false;
  };
  std::map<int, FrameState> state;
  std::vector<FingerEvent> later;
  const float tapRadius = kTapRadiusFraction * static_cast<float>(std::min(width_, height_));

  for (const FingerEvent& e : fingerQueue_) {
    FrameState& s = state[e.finger];
    // Once one event of a finger waits, all its later ones must wait too, or they would overtake
    // it. Other fingers carry on.
    if (s.settled) {
      later.push_back(e);
      continue;
    }
    TouchRecord* r = live(e.finger);
    switch (e.kind) {
      case FingerEvent::Down:
        if (!r) {
          TouchRecord fresh;
          fresh.touch.fingerId = e.finger;
          fresh.touch.position = e.pos;
          fresh.touch.phase = TouchPhase::Began;
          fresh.touch.tapCount = tapCountFor(e.finger, e.pos, e.time);
          // With previous equal to the start, a new touch has no movement behind it; beganAt stays
          // fixed from here on as the origin for travel.
          fresh.previous = fresh.beganAt = e.pos;
          records_.push_back(fresh);
          s.settled = s.began = true;
          break;
        }
        [[fallthrough]];  // a second press of a finger already down is a move
      case FingerEvent::Move:
        // A move of a finger that is not down is dropped here, not kept for a later press.
        if (!r || e.pos == r->touch.position) break;  // not down, or not moving
        r->touch.position = e.pos;
        // Keeps the furthest distance, not the last one, so a finger that wanders off and returns
        // to its start is still no tap.
        r->travel = std::max(r->travel, glm::length(e.pos - r->beganAt));
        s.moved = true;
        break;
      case FingerEvent::Up:
      case FingerEvent::Cancel:
        if (!r) break;
        // Down, Move and Up fed together take three frames: Began settles the finger in the first,
        // the second takes the move and leaves the release waiting, and the third shows Ended.
        if (s.moved) {
          s.settled = true;
          later.push_back(e);
          break;
        }
        s.settled = true;
        if (e.kind == FingerEvent::Up) {
          r->touch.phase = TouchPhase::Ended;
          // A release within the radius is remembered with its count, so the next press can chain
          // to it. A drag or a cancel forgets the finger's earlier taps, and its next press counts
          // 1.
          if (r->travel <= tapRadius)
            taps_[e.finger] = TapMemory{e.time, r->beganAt, r->touch.tapCount};
          else
            taps_.erase(e.finger);
        } else {
          r->touch.phase = TouchPhase::Canceled;
          taps_.erase(e.finger);
        }
        break;
    }
  }
  // The waiting events become the whole queue, still in feed order, ahead of anything fed before
  // the next frame.
  fingerQueue_ = std::move(later);

  touches_.clear();
  for (auto& r : records_) {
    Touch& t = r.touch;
    // The count test comes first because operator[] would add an entry for a finger that had no
    // event this frame.
    const bool began = state.count(t.fingerId) && state[t.fingerId].began;
    if (!began && !finished(t.phase))
      t.phase = t.position != r.previous ? TouchPhase::Moved : TouchPhase::Stationary;
    // Is zero in the Ended frame as well, because a release is not taken in a frame that already
    // took a move.
    t.deltaPosition = began ? Vec2(0, 0) : t.position - r.previous;
    touches_.push_back(t);
  }
  // Includes the frame in which finger 0 ends, so mousePosition goes on from the place where it
  // was let go.
  if (const TouchRecord* p = primary()) pointer_ = p->touch.position;
}

void Input::sampleKeys() {
  keysDown_.clear();
  keysUp_.clear();
  std::set<std::string> changed;
  std::vector<KeyEvent> later;
  for (const KeyEvent& e : keyQueue_) {
    // A key that already changed this frame keeps its further events for the next: a press and
    // release fed together show as down and held now, and as up one frame later.
    if (changed.count(e.key)) {
      later.push_back(e);
      continue;
    }
    bool held = keysHeld_.count(e.key) > 0;
    if (e.down == held) continue;  // key repeat, or a release of a key not held
    if (e.down) {
      keysHeld_.insert(e.key);
      keysDown_.insert(e.key);
    } else {
      keysHeld_.erase(e.key);
      keysUp_.insert(e.key);
    }
    // Reached by real changes alone, so a dropped repeat does not hold back the release that
    // follows it.
    changed.insert(e.key);
  }
  keyQueue_ = std::move(later);
}

void Input::sampleSecondary() {
  secondaryDown_ = secondaryUp_ = false;
  std::size_t used = 0;
  // Stops at the second real change and leaves it queued. Events that repeat the current state are
  // used up on the way: down, down, up shows the press now and the release next frame.
  for (; used < secondaryQueue_.size(); ++used) {
    const SecondaryEvent& e = secondaryQueue_[used];
    if (e.down == secondaryHeld_) continue;
    if (secondaryDown_ || secondaryUp_) break;  // one change a frame
    secondaryHeld_ = e.down;
    (e.down ? secondaryDown_ : secondaryUp_) = true;
    if (e.down) pointer_ = e.pos;
  }
  secondaryQueue_.erase(secondaryQueue_.begin(),
                        secondaryQueue_.begin() + static_cast<std::ptrdiff_t>(used));
}

// ---- reading ------------------------------------------------------------------------------

const Touch& Input::touch(int index) const {
  // The reference points into touches_, which the next beginFrame or reset rebuilds; copy the
  // Touch to keep it longer. The fallback is static, so it outlives the call.
  if (index < 0 || index >= touchCount()) {
    static const Touch none;
    logErrorOnce("Input::touch(" + std::to_string(index) + "): there are " +
                 std::to_string(touchCount()) + " touches this frame");
    return none;
  }
  return touches_[static_cast<std::size_t>(index)];
}

const Input::TouchRecord* Input::primary() const {
  for (auto& r : records_)
    if (r.touch.fingerId == 0) return &r;
  return nullptr;
}

bool Input::getMouseButton(int button) const {
  if (button == 1) return secondaryHeld_;
  if (button != 0) return false;
  const TouchRecord* p = primary();
  // Began already counts as held, while Ended and Canceled do not, so in the release frame this is
  // false and getMouseButtonUp is true.
  return p && !finished(p->touch.phase);
}

bool Input::getMouseButtonDown(int button) const {
  if (button == 1) return secondaryDown_;
  if (button != 0) return false;
  const TouchRecord* p = primary();
  return p && p->touch.phase == TouchPhase::Began;
}

bool Input::getMouseButtonUp(int button) const {
  if (button == 1) return secondaryUp_;
  if (button != 0) return false;
  const TouchRecord* p = primary();
  // A canceled finger reads as a release too, so code that waits for the button to go up is not
  // left hanging after a focus loss.
  return p && finished(p->touch.phase);
}

Vec2 Input::mousePosition() const {
  const TouchRecord* p = primary();
  // While finger 0 is down this is its sampled position; otherwise it is pointer_, which mouse
  // events also update between frames.
  return p && !finished(p->touch.phase) ? p->touch.position : pointer_;
}

namespace {
// std::tolower of the "C" locale the game never leaves, without the library call: `held` is
// stored lower case.
bool sameKeyChar(char held, char asked) {
  const unsigned char a = static_cast<unsigned char>(asked);
  return held == (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a);
}

// Controls ask for several keys every frame while a few at most are held: comparing against
// the held ones needs no lower-case copy of the name.
bool listed(const std::set<std::string>& keys, std::string_view name) {
  // The size test comes first because std::equal takes its length from the held key and would
  // otherwise read past a shorter name.
  for (const std::string& k : keys)
    if (k.size() == name.size() && std::equal(k.begin(), k.end(), name.begin(), sameKeyChar)) return true;
  return false;
}

// The same for a C string, read only as far as the held names go.
bool listed(const std::set<std::string>& keys, const char* name) {
  for (const std::string& k : keys) {
    std::size_t i = 0;
    while (i < k.size() && name[i] != '\0' && sameKeyChar(k[i], name[i])) ++i;
    // Both must end together: a held "left" stops at the space of "Left Shift" and does not match.
    if (i == k.size() && name[i] == '\0') return true;
  }
  return false;
}
}  // namespace

bool Input::getKey(std::string_view name) const { return listed(keysHeld_, name); }
bool Input::getKey(const char* name) const { return listed(keysHeld_, name); }
bool Input::getKeyDown(std::string_view name) const { return listed(keysDown_, name); }
bool Input::getKeyUp(std::string_view name) const { return listed(keysUp_, name); }

bool Input::backKeyDown() const {
  if (keysDown_.empty()) return false;  // asked every frame; the names below are built per call
  return keysDown_.count("escape") || keysDown_.count("ac back") || keysDown_.count("gamepad back");
}

float Input::gamepadAxis(GamepadAxis axis) const { return axes_[static_cast<int>(axis)]; }

// Open controllers in pads_ and the feed listener are kept. A key still physically held reads as
// up afterwards, and its later release is dropped by sampleKeys because it is no longer in
// keysHeld_.
void Input::reset() {
  fingerQueue_.clear();
  keyQueue_.clear();
  secondaryQueue_.clear();
  records_.clear();
  touches_.clear();
  taps_.clear();
  keysHeld_.clear();
  keysDown_.clear();
  keysUp_.clear();
  secondaryHeld_ = secondaryDown_ = secondaryUp_ = false;
  pointer_ = {0, 0};
  std::fill(std::begin(axes_), std::end(axes_), 0.0f);
  sdlFingers_.clear();
  width_ = 1280;
  height_ = 720;
}

// ---- SDL ----------------------------------------------------------------------------------

Vec2 Input::sdlToPixels(std::uint32_t windowId, int x, int y) const {
  // SDL counts window coordinates from the top-left; the screen size may be in drawable
  // pixels (high-DPI), so scale by the window's own size when there is a window.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(width_) / static_cast<float>(ww);
      sy = static_cast<float>(height_) / static_cast<float>(wh);
    }
  }
  // Flips y to the bottom-left origin after scaling. With a 640 x 360 window and a 1280 x 720
  // screen both factors are 2, so (100, 90) becomes (200, 720 - 180 = 540).
  return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
}

// Returns our id for an SDL finger, or -1 when it is unknown and allocate is false, so that a
// motion or release without a press starts nothing.
int Input::fingerForSdl(std::int64_t sdlFinger, bool allocate) {
  if (auto it = sdlFingers_.find(sdlFinger); it != sdlFingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest id not in use, as phones number their fingers; the mouse may hold finger 0.
  for (int id = 0;; ++id) {
    // Three places can hold an id: a touch still shown, a mapped SDL finger, and a press waiting
    // in the queue. The last two matter before the press is sampled. If the mouse holds 0, the
    // first touch gets 1.
    bool taken = live(id) != nullptr;
    for (auto& [_, ours] : sdlFingers_) taken = taken || ours == id;
    for (auto& e : fingerQueue_) taken = taken || (e.finger == id && e.kind == FingerEvent::Down);
    if (!taken) return sdlFingers_[sdlFinger] = id;
  }
}

// Queues releases behind whatever already waits, so earlier events still play out in order. Names
// and fingers that are only queued are included, or a waiting press would take effect later and
// stay held. Releases of things not down are dropped when sampled.
void Input::releaseEverything() {
  std::set<int> fingers;
  for (auto& r : records_) fingers.insert(r.touch.fingerId);
  for (auto& e : fingerQueue_) fingers.insert(e.finger);
  for (int f : fingers) fingerCancel(f);
  std::set<std::string> keys = keysHeld_;
  for (auto& e : keyQueue_) keys.insert(e.key);
  for (auto& k : keys) keyQueue_.push_back({k, false});
  secondaryUp();
  // A finger still on the glass loses its mapping, so its further motion and its lift are ignored
  // until it presses again.
  sdlFingers_.clear();
}

void Input::handleSdlEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch
      Vec2 p = sdlToPixels(ev.button.windowID, ev.button.x, ev.button.y);
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      if (ev.button.button == SDL_BUTTON_LEFT) {
        if (down)
          fingerDown(0, p);
        else
          fingerUp(0);
      } else if (ev.button.button == SDL_BUTTON_RIGHT) {
        if (down)
          secondaryDown(p);
        else
          secondaryUp();
      }
      // Set at once rather than at the next frame, and after the feed call, which does not touch
      // pointer_.
      pointer_ = p;
      return;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      Vec2 p = sdlToPixels(ev.motion.windowID, ev.motion.x, ev.motion.y);
      // Motion without the left button is hover: it updates pointer_ but makes no finger event.
      if (ev.motion.state & SDL_BUTTON_LMASK) fingerMove(0, p);
      pointer_ = p;
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse
      // SDL gives touch positions as fractions from the top-left, so y = 0.25 on a 720 pixel
      // screen becomes 540 from the bottom.
      Vec2 p{ev.tfinger.x * static_cast<float>(width_), (1.0f - ev.tfinger.y) * static_cast<float>(height_)};
      int id = fingerForSdl(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (ev.type == SDL_FINGERDOWN) {
        fingerDown(id, p);
      } else if (ev.type == SDL_FINGERMOTION) {
        fingerMove(id, p);
      } else {
        // Carries the lift position. If it differs from the current one the touch shows Moved
        // first and Ended a frame later; if not, the move is dropped and costs no frame.
        fingerMove(id, p);
        fingerUp(id);
        // The id is not free yet: its record or its queued press keeps it taken until the touch
        // has been shown as ended.
        sdlFingers_.erase(ev.tfinger.fingerId);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (ev.key.repeat) return;
      std::string name = SDL_GetKeyName(ev.key.keysym.sym);
      if (name.empty()) return;
      if (ev.type == SDL_KEYDOWN)
        keyDown(name);
      else
        keyUp(name);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = padButtonName(ev.cbutton.button);
      if (!name) return;
      if (ev.type == SDL_CONTROLLERBUTTONDOWN)
        keyDown(std::string("Gamepad ") + name);
      else
        keyUp(std::string("Gamepad ") + name);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The lowest raw value, -32768, gives slightly less than -1, which setGamepadAxis clamps.
      // Stick y is negated below because SDL counts down as positive.
      float v = static_cast<float>(ev.caxis.value) / 32767.0f;
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: setGamepadAxis(GamepadAxis::LeftX, v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: setGamepadAxis(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: setGamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: setGamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: setGamepadAxis(GamepadAxis::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: setGamepadAxis(GamepadAxis::RightTrigger, v); break;
        default: break;
      }
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!SDL_IsGameController(ev.cdevice.which)) return;
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
        // The added event carries a device index, the removed event an instance id, so the map is
        // keyed by instance id for the removal to find its pad.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      } else {
        logWarning(std::string("gamepad ") + std::to_string(ev.cdevice.which) +
                   " could not be opened: " + SDL_GetError());
      }
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // No more motion events come from a pad that is gone, so a stick held at that moment would
        // otherwise keep its last value.
        std::fill(std::begin(axes_), std::end(axes_), 0.0f);
      }
      return;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        setScreenSize(ev.window.data1, ev.window.data2);
      else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        releaseEverything();
      return;
    default: return;
  }
}

}  // namespace aero
