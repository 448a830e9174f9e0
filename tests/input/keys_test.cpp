// Keys, the back key, the secondary pointer, the screen size and SDL events.

#include <SDL.h>

#include "platform/input/input.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Feeds key, pointer and SDL events to Input and checks what a frame then reports. Presses and
// releases are queued, and step() turns them into the state that getKey(), getKeyDown(),
// getKeyUp() and the touch calls return. A down or up edge lasts one frame, while the held state
// lasts until the release. The SDL tests build events by hand and pass them to handleSdlEvent(),
// so the same queue is checked with SDL's names, ids and coordinates.
class Keys : public EngineTest {
 protected:
  Input& in() { return Input::get(); }
};

TEST_F(Keys, KeyDownIsTrueInItsFrameOnly) {
  in().keyDown("Space");
  EXPECT_FALSE(in().getKey("Space")) << "nothing changes before the frame";
  step();
  EXPECT_TRUE(in().getKeyDown("Space"));
  EXPECT_TRUE(in().getKey("Space"));
  EXPECT_FALSE(in().getKeyUp("Space"));
  step();
  EXPECT_FALSE(in().getKeyDown("Space"));
  EXPECT_TRUE(in().getKey("Space"));
  in().keyUp("Space");
  step();
  EXPECT_TRUE(in().getKeyUp("Space"));
  EXPECT_FALSE(in().getKey("Space"));
  step();
  EXPECT_FALSE(in().getKeyUp("Space"));
}

TEST_F(Keys, NamesMatchWithoutRegardToCase) {
  in().keyDown("W");
  in().keyDown("left shift");
  step();
  EXPECT_TRUE(in().getKeyDown("w"));
  EXPECT_TRUE(in().getKey("Left Shift"));
  EXPECT_FALSE(in().getKey("S"));
}

// The release is held over to the next frame. If both were applied in one step, a quick tap would
// be over before a script could see the key held.
TEST_F(Keys, PressAndReleaseInOneFrameShowDownThenUp) {
  in().keyDown("Up");
  in().keyUp("Up");
  step();
  EXPECT_TRUE(in().getKeyDown("Up"));
  EXPECT_FALSE(in().getKeyUp("Up"));
  step();
  EXPECT_TRUE(in().getKeyUp("Up"));
  EXPECT_FALSE(in().getKeyDown("Up"));
}

TEST_F(Keys, RepeatedDownOfAHeldKeyIsNoNewPress) {
  in().keyDown("A");
  step();
  // A second down without an up in between, as a keyboard's auto-repeat sends it; the key stays
  // held but gives no new edge.
  in().keyDown("A");
  step();
  EXPECT_FALSE(in().getKeyDown("A"));
  EXPECT_TRUE(in().getKey("A"));
}

TEST_F(Keys, BackKeyIsEscapeAndroidBackOrTheGamepadBack) {
  struct Case {
    const char* key;
    bool back;
  };
  for (const Case& c : {Case{"Escape", true}, Case{"AC Back", true}, Case{"Gamepad Back", true},
                        Case{"Backspace", false}, Case{"Gamepad B", false}}) {
    in().keyDown(c.key);
    step();
    EXPECT_EQ(in().backKeyDown(), c.back) << c.key;
    step();
    EXPECT_FALSE(in().backKeyDown()) << c.key << " only in its frame";
    // Released and stepped so that the next name starts with nothing held.
    in().keyUp(c.key);
    step();
  }
}

// Down and up queued together are spread over two frames, as with keys. The secondary pointer is
// button 1 and moves mousePosition(), but it leaves button 0 and the touch list alone.
TEST_F(Keys, SecondaryPointerDownAndUpAcrossFrames) {
  in().secondaryDown({640, 100});
  in().secondaryUp();
  step();
  EXPECT_TRUE(in().getMouseButtonDown(1));
  EXPECT_TRUE(in().getMouseButton(1));
  EXPECT_FALSE(in().getMouseButtonDown(0));
  EXPECT_EQ(in().mousePosition(), Vec2(640, 100));
  step();
  EXPECT_TRUE(in().getMouseButtonUp(1));
  EXPECT_FALSE(in().getMouseButton(1));
  EXPECT_EQ(in().touchCount(), 0) << "the secondary pointer is no touch";
}

TEST_F(Keys, ScreenSizeDefaultsAndRefusesNonsense) {
  EXPECT_EQ(in().screenWidth(), 1280);
  EXPECT_EQ(in().screenHeight(), 720);
  in().setScreenSize(720, 1280);
  EXPECT_EQ(in().screenWidth(), 720);
  // A zero width rejects the whole call: the valid height of 500 is not taken either, and one
  // error is logged.
  in().setScreenSize(0, 500);
  EXPECT_EQ(in().screenWidth(), 720);
  EXPECT_EQ(in().screenHeight(), 1280);
  ASSERT_EQ(loggedErrors().size(), 1u);
  // The size belongs to the state that an engine reset restores, so the default of 1280 returns.
  eng().reset();
  EXPECT_EQ(in().screenWidth(), 1280);
}

// ---- SDL events ------------------------------------------------------------------------------

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  // SDL_Event is a union; zeroing it first keeps the fields that a test does not set from holding
  // random values.
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  // An ordinary mouse id. SDL_TOUCH_MOUSEID here would mark the event as one that SDL made from a
  // touch.
  e.button.which = 0;
  return e;
}

TEST_F(Keys, SdlMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
  in().handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20));
  step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().touch(0).fingerId, 0);
  // SDL counts y from the top and Input from the bottom, so on a screen 720 high y = 20 becomes
  // 700, and the later 120 becomes 600.
  EXPECT_EQ(in().touch(0).position, Vec2(100, 700));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 150;
  motion.motion.y = 120;
  // The held left button makes this motion a drag of finger 0; with no button in the state it
  // would be a hover, which creates no touch.
  motion.motion.state = SDL_BUTTON_LMASK;
  in().handleSdlEvent(motion);
  step();
  EXPECT_EQ(in().touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in().touch(0).position, Vec2(150, 600));

  in().handleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 120));
  // The left release and the right press arrive in one frame and both show in it. The pointer
  // takes the position of the later event: 720 - 710 = 10.
  in().handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 710));
  step();
  EXPECT_EQ(in().touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in().getMouseButtonDown(1));
  EXPECT_EQ(in().mousePosition(), Vec2(10, 10));
}

TEST_F(Keys, SdlHoverMovesThePointerButNoTouch) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 20;
  motion.motion.y = 20;
  in().handleSdlEvent(motion);
  step();
  EXPECT_EQ(in().touchCount(), 0);
  EXPECT_EQ(in().mousePosition(), Vec2(20, 700));
}

TEST_F(Keys, SdlMouseCopiesOfTouchesAreIgnored) {
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
  // On touch screens SDL can send a mouse event as well for a finger. Taking both would count one
  // touch twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  in().handleSdlEvent(e);
  step();
  EXPECT_EQ(in().touchCount(), 0);
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // Finger coordinates are fractions of the window from 0 to 1, not pixels.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST_F(Keys, SdlTouchFingersGetSmallIdsAndPixelPositions) {
  // On a 1280 x 720 screen, x = 0.5 gives 640 and y = 0.25 from the top gives 0.75 * 720 = 540.
  // The second finger lands at 128 and 72, compared with a tolerance because 0.1 and 0.9 are not
  // exact in floating point.
  in().handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  in().handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 77, 0.1f, 0.9f));
  step();
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().touch(0).fingerId, 0);
  EXPECT_EQ(in().touch(0).position, Vec2(640, 540));
  EXPECT_EQ(in().touch(1).fingerId, 1);
  EXPECT_NEAR(in().touch(1).position.x, 128, 1e-3);
  EXPECT_NEAR(in().touch(1).position.y, 72, 1e-3);
  in().handleSdlEvent(fingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  // The first step reports the finger as ended and the second drops it, which frees id 0.
  step();
  step();
  // The freed id goes to the next finger.
  in().handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  step();
  ASSERT_EQ(in().touchCount(), 2);
  // The list index and the finger id are different things: the finger still down moves up to index
  // 0 and keeps id 1, and the new one comes after it with the freed id 0.
  EXPECT_EQ(in().touch(1).fingerId, 0);
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST_F(Keys, SdlKeysUseSdlNamesAndSkipRepeats) {
  in().handleSdlEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
  in().handleSdlEvent(key(SDL_KEYDOWN, SDLK_w));
  step();
  EXPECT_TRUE(in().backKeyDown());
  EXPECT_TRUE(in().getKeyDown("W"));
  in().handleSdlEvent(key(SDL_KEYUP, SDLK_w));
  in().handleSdlEvent(key(SDL_KEYDOWN, SDLK_w, 1));  // a repeat after the release: not a press
  step();
  EXPECT_TRUE(in().getKeyUp("W"));
  // A release and a press in one frame are split over two, so a repeat wrongly taken as a press
  // would appear in this second step.
  step();
  EXPECT_FALSE(in().getKey("W"));
}

TEST_F(Keys, SdlGamepadButtonsAndSticks) {
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
  in().handleSdlEvent(b);
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  a.caxis.value = -32767;  // pushed up
  in().handleSdlEvent(a);
  step();
  EXPECT_TRUE(in().backKeyDown());
  EXPECT_TRUE(in().getKey("Gamepad Back"));
  // SDL's vertical stick axis is negative upwards while LeftY is positive upwards, so -32767
  // becomes +1. LeftX had no event and stays at 0.
  EXPECT_FLOAT_EQ(in().gamepadAxis(GamepadAxis::LeftY), 1.0f);
  EXPECT_FLOAT_EQ(in().gamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST_F(Keys, SdlFocusLossReleasesWhatIsHeld) {
  in().fingerDown(0, {1, 1});
  in().keyDown("Up");
  in().secondaryDown({2, 2});
  step();
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Once the window has lost the focus, the releases may go elsewhere and the input would stay
  // held. The finger is cancelled rather than ended, so it can be told apart from a real lift.
  in().handleSdlEvent(w);
  step();
  EXPECT_EQ(in().touch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(in().getKeyUp("Up"));
  EXPECT_TRUE(in().getMouseButtonUp(1));
}

TEST_F(Keys, SdlResizeSetsTheScreenSize) {
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  w.window.data1 = 800;
  w.window.data2 = 600;
  // The new size can be read straight after the event, with no step() in between, unlike keys and
  // touches.
  in().handleSdlEvent(w);
  EXPECT_EQ(in().screenWidth(), 800);
  EXPECT_EQ(in().screenHeight(), 600);
}

}  // namespace
}  // namespace aero::test
