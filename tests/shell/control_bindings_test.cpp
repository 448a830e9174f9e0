// The table of keyboard and gamepad bindings: every entry it lists is one the input answers
// to, with the gamepad's axes held only past their thresholds.
#include <set>
#include <stdexcept>
#include <string>

#include "platform/input/input.h"
#include "shell/control_bindings.h"
#include "support/harness.h"

namespace aero::test {
namespace {

class ControlBindings : public EngineTest {};

TEST_F(ControlBindings, EveryKeyAndGamepadEntryHoldsItsBindingAndOnlyItsBinding) {
  // insert().second is false for a name already in the set, which exposes a duplicate row.
  std::set<std::string> ids;
  for (const ControlBinding& b : controlBindings()) {
    SCOPED_TRACE(b.id);
    EXPECT_TRUE(ids.insert(b.id).second) << "one row per name";
    EXPECT_FALSE(b.keys.empty());
    EXPECT_FALSE(b.gamepad.empty());
    // Compares addresses: the lookup must return the row of the table itself, not a copy.
    EXPECT_EQ(&controlBinding(b.id), &b);
    for (const char* k : b.keys) {
      SCOPED_TRACE(k);
      EXPECT_TRUE(Input::isKeyName(k));
      // Calling SetUp and TearDown by hand gives every key a fresh engine, so a key held in the
      // pass before cannot make the first check below fail.
      SetUp();
      step(1);
      EXPECT_FALSE(bindingHeld(b.id));
      Input::get().keyDown(k);
      step(1);
      EXPECT_TRUE(bindingKeyHeld(b.id));
      EXPECT_TRUE(bindingHeld(b.id));
      step(1);
      EXPECT_TRUE(bindingHeld(b.id)) << "still held in the next frame";
      TearDown();
    }
  }
  // An unknown name throws instead of giving an empty binding.
  EXPECT_THROW(controlBinding("no such control"), std::out_of_range);
}

TEST_F(ControlBindings, GamepadAxesHoldPastTheirThresholdInTheirDirection) {
  // The values lie on both sides of each threshold: a trigger holds at 0.5 but not at 0.2, the
  // stick at -0.7 but not at -0.4. The sign matters too, as negative is left on LeftX and up on
  // LeftY.
  struct Case {
    const char* id;
    GamepadAxis axis;
    float value;
    bool held;
  };
  const Case cases[] = {
      {"throttleUp", GamepadAxis::RightTrigger, 0.5f, true},
      {"throttleUp", GamepadAxis::RightTrigger, 0.2f, false},
      {"throttleDown", GamepadAxis::LeftTrigger, 0.5f, true},
      {"gas", GamepadAxis::RightTrigger, 0.9f, true},
      {"steerLeft", GamepadAxis::LeftX, -0.7f, true},
      {"steerLeft", GamepadAxis::LeftX, 0.7f, false},
      {"steerLeft", GamepadAxis::LeftX, -0.4f, false},
      {"steerRight", GamepadAxis::LeftX, 0.7f, true},
      {"stickUp", GamepadAxis::LeftY, -0.7f, true},
      {"stickDown", GamepadAxis::LeftY, 0.7f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.value));
    SetUp();
    Input::get().setGamepadAxis(c.axis, c.value);
    step(1);
    EXPECT_EQ(bindingHeld(c.id), c.held);
    // False in every case, held or not, because this call leaves the gamepad out.
    EXPECT_FALSE(bindingKeyHeld(c.id)) << "the keyboard alone";
    TearDown();
  }
}

TEST_F(ControlBindings, PressedCountsTheFrameAKeyOrButtonWentDown) {
  // Gamepad buttons go in through keyDown like keys, told apart by the "Gamepad " prefix.
  Input::get().keyDown("Gamepad X");
  step(1);
  EXPECT_TRUE(bindingPressed("gear"));
  // The button is not released in between, so only the press itself has passed.
  step(1);
  EXPECT_FALSE(bindingPressed("gear")) << "held is no new press";
  Input::get().setGamepadAxis(GamepadAxis::RightTrigger, 1);
  EXPECT_FALSE(bindingPressed("throttleUp")) << "an axis has no press";
}

// Input answers the back key itself; the listed keys must be the ones it answers to.
TEST_F(ControlBindings, TheBackRowListsTheKeysTheInputTakesForBack) {
  // The pointers stay valid because controlBinding returns a reference into the table.
  for (const auto* list : {&controlBinding("back").keys, &controlBinding("back").gamepad})
    for (const char* k : *list) {
      SCOPED_TRACE(k);
      SetUp();
      Input::get().keyDown(k);
      step(1);
      EXPECT_TRUE(Input::get().backKeyDown());
      TearDown();
    }
}

TEST_F(ControlBindings, PageTextsNameTheGamepadButtonsWithoutTheirPrefix) {
  // Entries keep the table's order and are joined with " or "; a single entry, as for boost,
  // stands alone.
  EXPECT_EQ(bindingKeysText(controlBinding("throttleUp")), "E or PageUp");
  EXPECT_EQ(bindingGamepadText(controlBinding("gas")), "Right Trigger or A");
  EXPECT_EQ(bindingGamepadText(controlBinding("boost")), "Right Shoulder");
}

}  // namespace
}  // namespace aero::test
