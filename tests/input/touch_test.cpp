// Touches through the frame loop: phases across frames, events bunched into one frame, tap
// counts, the primary pointer and several fingers.

#include <algorithm>

#include "platform/input/input.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Queues raw finger events on the shared Input object, runs frames with step(), then checks the
// touch list and mouse state that the frame shows. Queued events have no visible effect until the
// next step(), so the number of steps between two checks is part of what each test claims. Touches
// are mostly looked up by finger id, because a touch's index changes when an earlier one leaves
// the list. The tap tests build on the same helpers and vary the time, place and finger of a
// second press.
class Touches : public EngineTest {
 protected:
  Input& in() { return Input::get(); }
  // The touch of one finger this frame, or nullptr.
  const Touch* finger(int id) {
    for (const Touch& t : in().touches())
      if (t.fingerId == id) return &t;
    return nullptr;
  }
  // A missing touch is recorded as a failure and Canceled is returned, so the test carries on
  // without dereferencing null. A caller that expects Canceled still fails, through the EXPECT_NE.
  TouchPhase phaseOf(int id) {
    const Touch* t = finger(id);
    EXPECT_NE(t, nullptr) << "finger " << id << " has no touch";
    return t ? t->phase : TouchPhase::Canceled;
  }
};

TEST_F(Touches, PhasesAcrossFrames) {
  in().fingerDown(0, {100, 200});
  step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in().touch(0).position, Vec2(100, 200));
  EXPECT_EQ(in().touch(0).deltaPosition, Vec2(0, 0));

  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Stationary);

  in().fingerMove(0, {130, 190});
  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Moved);
  EXPECT_EQ(finger(0)->position, Vec2(130, 190));
  // The delta is measured from the position of the frame before: (130 - 100, 190 - 200) = (30,
  // -10).
  EXPECT_EQ(finger(0)->deltaPosition, Vec2(30, -10));

  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Stationary);
  EXPECT_EQ(finger(0)->deltaPosition, Vec2(0, 0));

  in().fingerUp(0);
  step();
  // A released touch stays listed for one frame, at its last position, so that game code can see
  // the end; the next step drops it.
  EXPECT_EQ(phaseOf(0), TouchPhase::Ended);
  EXPECT_EQ(finger(0)->position, Vec2(130, 190));

  step();
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(Touches, CancelShowsCanceledOnceThenTheTouchIsGone) {
  in().fingerDown(2, {10, 10});
  step();
  in().fingerCancel(2);
  step();
  EXPECT_EQ(phaseOf(2), TouchPhase::Canceled);
  step();
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(Touches, PressAndReleaseInOneFrameStillShowBeganThenEnded) {
  in().fingerDown(0, {50, 60});
  in().fingerUp(0);
  // Both events are queued, but this step plays just the press. The release waits for the next
  // step, otherwise code that polls once a frame would miss the tap.
  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Began);
  EXPECT_TRUE(in().getMouseButtonDown(0));
  EXPECT_TRUE(in().getMouseButton(0));
  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Ended);
  EXPECT_TRUE(in().getMouseButtonUp(0));
  EXPECT_FALSE(in().getMouseButton(0));
  EXPECT_FALSE(in().getMouseButtonDown(0));
  step();
  EXPECT_EQ(in().touchCount(), 0);
  // The up flag lasts one frame, like the down flag checked above.
  EXPECT_FALSE(in().getMouseButtonUp(0));
}

TEST_F(Touches, MovesThenReleaseInOneFrameShowMovedBeforeEnded) {
  in().fingerDown(0, {0, 0});
  step();
  in().fingerMove(0, {5, 0});
  in().fingerMove(0, {20, 8});
  // The release comes after a real move, so it is held for a frame of its own, and the moves to
  // (5, 0) and (20, 8) merge into one delta from (0, 0).
  in().fingerUp(0);
  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Moved);
  EXPECT_EQ(finger(0)->deltaPosition, Vec2(20, 8));  // both moves, as one
  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Ended);
  EXPECT_EQ(finger(0)->position, Vec2(20, 8));
}

TEST_F(Touches, WholeGestureInOneFrameIsPlayedOutOverFrames) {
  // down, move, up, down, up: nothing is dropped, one phase change per frame.
  in().fingerDown(1, {0, 0});
  in().fingerMove(1, {40, 0});
  in().fingerUp(1);
  in().fingerDown(1, {40, 0});
  in().fingerUp(1);
  std::vector<TouchPhase> seen;
  // Five phases are expected from six steps. The last step shows that the list is empty
  // afterwards, since a touch left over would add a sixth entry.
  for (int i = 0; i < 6; ++i) {
    step();
    if (const Touch* t = finger(1)) seen.push_back(t->phase);
  }
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                           TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(Touches, MoveToTheSamePlaceIsStationary) {
  in().fingerDown(0, {10, 10});
  step();
  // Unlike a real move, this one takes up no frame, so Ended is due in the very next step.
  in().fingerMove(0, {10, 10});
  in().fingerUp(0);
  step();
  EXPECT_EQ(phaseOf(0), TouchPhase::Ended);  // no real move held the release back
}

TEST_F(Touches, StrayEventsOfFingersThatAreNotDownAreIgnored) {
  in().fingerMove(4, {1, 1});
  in().fingerUp(4);
  in().fingerCancel(5);
  step();
  EXPECT_EQ(in().touchCount(), 0);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Touches, TouchesAreListedInTheOrderTheyBegan) {
  in().fingerDown(3, {1, 1});
  step();
  in().fingerDown(1, {2, 2});
  step();
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().touch(0).fingerId, 3);
  EXPECT_EQ(in().touch(1).fingerId, 1);
  EXPECT_EQ(in().touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in().touch(1).phase, TouchPhase::Began);
  // Only finger 0 is the primary pointer.
  EXPECT_FALSE(in().getMouseButton(0));
  // The first step shows finger 3 as Ended and the second removes it, which moves finger 1 from
  // index 1 to index 0.
  in().fingerUp(3);
  step();
  step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().touch(0).fingerId, 1);
}

TEST_F(Touches, TouchOutOfRangeIsALoggedErrorNotACrash) {
  const Touch& t = in().touch(5);
  EXPECT_EQ(t.fingerId, -1);
  ASSERT_FALSE(loggedErrors().empty());
  EXPECT_NE(loggedErrors().back().find("touch(5)"), std::string::npos);
}

TEST_F(Touches, MousePositionFollowsFingerZeroAndStaysAfterRelease) {
  in().fingerDown(0, {300, 400});
  step();
  EXPECT_EQ(in().mousePosition(), Vec2(300, 400));
  in().fingerMove(0, {310, 390});
  in().fingerUp(0);
  // Three steps play out the queue: Moved, Ended, then no touch. The pointer must still hold the
  // last position in that third frame.
  step(3);
  EXPECT_EQ(in().mousePosition(), Vec2(310, 390));
}

TEST_F(Touches, EngineResetClearsEverything) {
  in().fingerDown(0, {1, 1});
  step();
  in().fingerDown(1, {2, 2});  // still queued
  // Reset has to drop the live touch and the waiting press alike; if the queue survived, the next
  // step would show finger 1.
  eng().reset();
  step();
  EXPECT_EQ(in().touchCount(), 0);
}

// ---- tap counts ---------------------------------------------------------------------------

struct TapCase {
  const char* name;
  int gapFrames;     // frames (of 1/60 s) between the first release and the second press
  Vec2 secondAt;     // the first tap lands at (400, 300)
  int secondFinger;
  int expected;
};

// Takes the finger helpers from Touches and one TapCase row per run.
class TapCounts : public Touches, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapCounts, SecondTap) {
  const TapCase& c = GetParam();
  in().fingerDown(0, {400, 300});
  step();
  // The count is set when the finger lands, not when it lifts, so a first press already reads 1.
  EXPECT_EQ(in().touch(0).tapCount, 1);
  in().fingerUp(0);
  step();
  // The second press shows one step after this gap, so the time from release to press is gapFrames
  // + 1 frames: 16 gives 17 frames, 20 gives 21.
  step(c.gapFrames);
  in().fingerDown(c.secondFinger, c.secondAt);
  step();
  ASSERT_NE(finger(c.secondFinger), nullptr);
  EXPECT_EQ(finger(c.secondFinger)->tapCount, c.expected);
  in().fingerUp(c.secondFinger);
  step();
  EXPECT_EQ(finger(c.secondFinger)->tapCount, c.expected) << "kept until the touch ends";
}

// Each failing row breaks one condition: TooLate the time, TooFar the distance, OtherFinger the
// finger. The row's name becomes part of the test name, so it must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Input, TapCounts,
    ::testing::Values(TapCase{"QuickAndNear", 5, {405, 298}, 0, 2},
                      TapCase{"JustInTime", 16, {400, 300}, 0, 2},    // 17 frames ~ 0.28 s
                      TapCase{"TooLate", 20, {400, 300}, 0, 1},       // 0.35 s
                      TapCase{"TooFar", 2, {480, 300}, 0, 1},         // 80 px on a 720 px screen
                      TapCase{"OtherFinger", 2, {400, 300}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Touches, TripleTapCountsThree) {
  for (int expected = 1; expected <= 3; ++expected) {
    in().fingerDown(0, {100, 100});
    step();
    EXPECT_EQ(in().touch(0).tapCount, expected);
    in().fingerUp(0);
    // One step shows Ended and one shows no touch, so the next press comes well inside the time
    // that JustInTime allows.
    step(2);
  }
}

TEST_F(Touches, ADragIsNoTapAndStartsNoChain) {
  in().fingerDown(0, {100, 100});
  step();
  // The finger goes 200 px out and back, each way in its own frame. Press and release positions
  // are equal, so a check of those two alone would take this for a tap and give the next press a
  // count of 2.
  in().fingerMove(0, {300, 100});
  step();
  in().fingerMove(0, {100, 100});  // back where it began, but it travelled
  step();
  in().fingerUp(0);
  step();
  in().fingerDown(0, {100, 100});
  step();
  EXPECT_EQ(in().touch(0).tapCount, 1);
}

TEST_F(Touches, TapsBunchedInOneFrameStillCount) {
  in().fingerDown(0, {100, 100});
  in().fingerUp(0);
  in().fingerDown(0, {100, 100});
  in().fingerUp(0);
  std::vector<int> began;
  // The four steps show Began, Ended, Began, Ended; the count is noted at each Began. The second
  // press must read 2 although it was queued before the first was played.
  for (int i = 0; i < 4; ++i) {
    step();
    if (const Touch* t = finger(0); t && t->phase == TouchPhase::Began) began.push_back(t->tapCount);
  }
  EXPECT_EQ(began, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace aero::test
