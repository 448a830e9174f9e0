// Scheduled calls, timed routines and named messages under the engine's time rules.
#include <string>
#include <vector>

#include "support/harness.h"

namespace aero::test {
namespace {

// Checks when the engine runs named calls, coroutine routines and messages, by stepping frames of
// a chosen length and reading the trace they leave. Timer and Listener append to g_log, often with
// the frame number, and the tests compare that text and its order. The names passed to invoke,
// startRoutine and broadcastMessage match the strings in the AERO_REGISTER blocks, so a renamed
// entry must change in both places. The Timing fixture spends one frame before each test body,
// which is why traces begin at frame 1.
std::vector<std::string> g_log;

class Timer : public Behaviour {
 public:
  int ticks = 0;
  void tick() { g_log.push_back("tick@" + std::to_string(Time::frameCount())); ++ticks; }
  void other() { g_log.push_back("other@" + std::to_string(Time::frameCount())); }
  void first() { g_log.push_back("first"); }
  void second() { g_log.push_back("second"); }
  void withArg(int v) { g_log.push_back("arg" + std::to_string(v)); }

  Routine waitsSeconds() {
    g_log.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await waitSeconds(0.5);
    g_log.push_back("after0.5@" + std::to_string(Time::frameCount()));
  }
  Routine waitsFrames() {
    for (int i = 0; i < 3; ++i) {
      g_log.push_back("frame@" + std::to_string(Time::frameCount()));
      co_await waitFrame();
    }
  }
  Routine waitsZero() {
    g_log.push_back("zero-begin@" + std::to_string(Time::frameCount()));
    co_await waitSeconds(0);
    g_log.push_back("zero-end@" + std::to_string(Time::frameCount()));
  }
  bool flag = false;
  Routine waitsFlag() {
    // The condition is tested again in later frames and reads flag through this, so the Timer must
    // outlive the wait.
    co_await waitUntil([this] { return flag; });
    g_log.push_back("flag@" + std::to_string(Time::frameCount()));
  }
  Routine disablesItself() {
    g_log.push_back("before-disable");
    setEnabled(false);
    g_log.push_back("after-disable");  // runs on to the next wait, then ends
    co_await waitFrame();
    g_log.push_back("never");
  }
};

class Listener : public Behaviour {
 public:
  std::string label;
  void ping() { g_log.push_back(label + ".ping"); }
  // The cast drops the decimals std::to_string would print: 3.0f is logged as value3, not
  // value3.000000.
  void value(float v) { g_log.push_back(label + ".value" + std::to_string(static_cast<int>(v))); }
};

}  // namespace
}  // namespace aero::test

using aero::test::Listener;
using aero::test::Timer;
// waitsZero, waitsFlag and disablesItself have no entry here, so the tests hand startRoutine the
// Routine itself plus a label instead of a registered name.
AERO_REGISTER(Timer, Behaviour) {
  c.method("tick", &Timer::tick);
  c.method("other", &Timer::other);
  c.method("first", &Timer::first);
  c.method("second", &Timer::second);
  c.method("withArg", &Timer::withArg);
  c.routine("waitsSeconds", &Timer::waitsSeconds);
  c.routine("waitsFrames", &Timer::waitsFrames);
}
AERO_REGISTER(Listener, Behaviour) {
  c.method("ping", &Listener::ping);
  c.method("value", &Listener::value);
}

namespace aero::test {
namespace {

class Timing : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    timer = make("t")->addComponent<Timer>();
    // Uses up frame 1 and 0.001 s, so the first step in a test body is frame 2.
    step(1, 0.001);  // started
    g_log.clear();
  }
  Timer* timer = nullptr;
};

// Three frames reach 0.09 s and nothing runs; the fourth reaches 0.12 s and is frame 5, counting
// the fixture's. A single call is dropped once it has run, so ten more frames add no tick.
TEST_F(Timing, OnceFiresInTheFirstFrameAtOrPastItsDueTime) {
  timer->invoke("tick", 0.1);
  step(3, 0.03);  // +0.09
  EXPECT_EQ(timer->ticks, 0);
  step(1, 0.03);  // +0.12
  EXPECT_EQ(timer->ticks, 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"tick@5"}));
  step(10, 0.03);
  EXPECT_EQ(timer->ticks, 1);
  EXPECT_FALSE(timer->isInvoking("tick"));
}

TEST_F(Timing, RepeatingKeepsItsScheduleAndCatchesUp) {
  timer->invokeRepeating("tick", 0.1, 0.1);
  step(1, 0.05);
  EXPECT_EQ(timer->ticks, 0);
  // Now 0.35 s past scheduling, so one long frame has to make up several calls instead of merging
  // them into one.
  step(1, 0.3);  // due at 0.1, 0.2, 0.3 (+0.001 start): two or three are past
  int afterBig = timer->ticks;
  EXPECT_GE(afterBig, 2);
  // Due times run 0.1, 0.2 up to 2.3 s after scheduling, which makes 23 calls; the margin of one
  // absorbs rounding where a due time meets a frame edge.
  step(20, 0.1);
  // 2.35 s of game time at one call per 0.1 s
  EXPECT_NEAR(timer->ticks, 23, 1);
  EXPECT_TRUE(timer->isInvoking("tick"));
  timer->cancelInvoke("tick");
  int stopped = timer->ticks;
  step(5, 0.1);
  EXPECT_EQ(timer->ticks, stopped);
}

// All three calls fall due inside one 0.3 s frame. The earlier due time goes first although it was
// scheduled second, and the tie at 0.2 s is settled by the order of the invoke calls.
TEST_F(Timing, SameDueTimeFiresInSchedulingOrder) {
  timer->invoke("second", 0.2);
  timer->invoke("first", 0.1);
  timer->invoke("other", 0.2);
  step(1, 0.3);
  ASSERT_EQ(g_log.size(), 3u);
  EXPECT_EQ(g_log[0], "first");
  EXPECT_EQ(g_log[1], "second");
  // Only the start is compared, because other() adds the frame number.
  EXPECT_EQ(g_log[2].rfind("other", 0), 0u);
}

TEST_F(Timing, ScheduledCallsFireWhileDisabledOrHiddenButEndOnDestroy) {
  timer->invoke("tick", 0.05);
  timer->setEnabled(false);
  step(1, 0.1);
  EXPECT_EQ(timer->ticks, 1);
  timer->setEnabled(true);
  timer->object()->setActive(false);
  timer->invoke("tick", 0.05);
  step(1, 0.1);
  EXPECT_EQ(timer->ticks, 2);
  timer->object()->setActive(true);
  timer->invokeRepeating("tick", 0.05, 0.05);
  // From here the test counts g_log entries, not timer->ticks, since the Timer goes away with its
  // object. The two entries are the ticks from the disabled and the hidden phase; the repeating
  // call adds none.
  eng().destroy(timer->object());
  step(1, 0.001);
  step(5, 0.1);
  EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(Timing, TimeScaleZeroHoldsCallsAndWaitsAndAHundredthSlowsThem) {
  timer->invoke("tick", 0.1);
  timer->startRoutine("waitsSeconds");
  Time::setTimeScale(0);
  step(100, 0.1);
  EXPECT_EQ(timer->ticks, 0);
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](auto& s) { return s.rfind("after", 0) == 0; }), 0);
  Time::setTimeScale(0.01f);
  // At scale 0.01 a 0.1 s frame moves game time by 0.001 s: 99 frames give 0.099 s, just short of
  // the 0.1 s call, and two more give 0.101 s. The frames at scale 0 added nothing.
  step(99, 0.1);  // 0.099 s of game time
  EXPECT_EQ(timer->ticks, 0);
  step(2, 0.1);
  EXPECT_EQ(timer->ticks, 1);
  step(400, 0.1);  // 0.4 s more: the 0.5 s wait is over
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](auto& s) { return s.rfind("after", 0) == 0; }), 1);
}

// A delay of 0 is already due, yet it must not fire in a frame where game time stands still; the
// first frame at scale 1 releases it.
TEST_F(Timing, ZeroDelayCallAtTimeScaleZeroWaitsForTimeToMove) {
  Time::setTimeScale(0);
  timer->invoke("tick", 0);
  step(5);
  EXPECT_EQ(timer->ticks, 0);
  Time::setTimeScale(1);
  step(1);
  EXPECT_EQ(timer->ticks, 1);
}

TEST_F(Timing, UnknownScheduledMethodIsALoggedError) {
  timer->invoke("nope", 0.1);
  timer->invoke("withArg", 0.1);  // takes an argument: not schedulable
  // Both errors are counted before any frame runs, so a bad name is refused by invoke itself and
  // leaves nothing queued for the step below.
  EXPECT_EQ(loggedErrors().size(), 2u);
  step(1, 0.2);
  EXPECT_EQ(g_log.size(), 0u);
}

TEST_F(Timing, RoutineRunsAtOnceToItsFirstWaitAndNeverResumesInTheSameFrame) {
  timer->startRoutine("waitsFrames");
  EXPECT_EQ(g_log, (std::vector<std::string>{"frame@1"}));
  // Three frames but only two new entries: the third resumes the routine after its last wait, and
  // the loop ends.
  step(3, 0.001);
  EXPECT_EQ(g_log, (std::vector<std::string>{"frame@1", "frame@2", "frame@3"}));
}

TEST_F(Timing, WaitZeroSecondsIsOneFrame) {
  timer->startRoutine(timer->waitsZero(), "zero");
  step(1, 0.001);
  EXPECT_EQ(g_log, (std::vector<std::string>{"zero-begin@1", "zero-end@2"}));
}

TEST_F(Timing, WaitSecondsCountsGameTime) {
  timer->startRoutine("waitsSeconds");
  // Frames 2 to 5 add up to 0.4 s, so only the begin entry exists. Frame 6 brings 0.5 s and ends
  // the wait; frame 7 shows that it resumes just once.
  step(4, 0.1);  // 0.4 s
  EXPECT_EQ(g_log.size(), 1u);
  step(2, 0.1);
  ASSERT_EQ(g_log.size(), 2u);
  EXPECT_EQ(g_log[1], "after0.5@6");
}

TEST_F(Timing, WaitUntilChecksInLaterFrames) {
  timer->flag = true;  // already true, yet the wait still takes a frame
  timer->startRoutine(timer->waitsFlag(), "flag");
  EXPECT_TRUE(g_log.empty());
  step(1, 0.001);
  EXPECT_EQ(g_log, (std::vector<std::string>{"flag@2"}));
}

// Each case starts the 0.5 s wait, ends it one way, then runs a full second. A lone begin entry
// proves that the rest of the routine was dropped, not paused.
TEST_F(Timing, RoutinesEndOnDisableDeactivateAndStopAndDoNotResumeOnReEnable) {
  struct Case {
    const char* name;
    void (*end)(Timer*);
  } cases[] = {
      {"disable", [](Timer* t) { t->setEnabled(false); }},
      {"deactivate", [](Timer* t) { t->object()->setActive(false); }},
      {"stop by name", [](Timer* t) { t->stopRoutine("waitsSeconds"); }},
      {"stop all", [](Timer* t) { t->stopAllRoutines(); }},
  };
  for (auto& c : cases) {
    g_log.clear();
    timer->startRoutine("waitsSeconds");
    c.end(timer);
    step(1, 0.001);
    // Undoes the first two cases, and also readies the Timer for the next pass, since an inactive
    // object refuses to start routines.
    timer->setEnabled(true);
    timer->object()->setActive(true);
    step(10, 0.1);
    EXPECT_EQ(g_log.size(), 1u) << c.name;
  }
}

// setEnabled(false) does not unwind the running body; the routine is cut off at its next co_await.
// Enabling the owner again must not bring it back, so the entry after the wait stays out of the
// log.
TEST_F(Timing, RoutineThatDisablesItsOwnerRunsToItsWaitThenEnds) {
  timer->startRoutine(timer->disablesItself(), "self");
  EXPECT_EQ(g_log, (std::vector<std::string>{"before-disable", "after-disable"}));
  timer->setEnabled(true);
  step(3, 0.001);
  EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(Timing, StartingARoutineOnAnInactiveObjectIsRefused) {
  timer->object()->setActive(false);
  timer->startRoutine("waitsFrames");
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(loggedErrors().size(), 1u);
}

// One second passes after the destroy, twice the wait, and the begin entry stays alone.
TEST_F(Timing, RoutinesEndWithTheirObject) {
  timer->startRoutine("waitsSeconds");
  eng().destroy(timer->object());
  step(1, 0.001);
  step(10, 0.1);
  EXPECT_EQ(g_log.size(), 1u);
}

// Broadcast goes from root down to its children, in creation order here, and skips the inactive
// one; sendMessage stays on the object it is called on. Root has no Listener, yet its children
// still receive.
TEST_F(Timing, MessagesReachActiveObjectsIncludingDisabledComponents) {
  Object* root = make("root");
  Object* a = make("a", root);
  Object* b = make("b", root);
  Object* hidden = make("hidden", root);
  auto* la = a->addComponent<Listener>();
  la->label = "a";
  auto* lb = b->addComponent<Listener>();
  lb->label = "b";
  lb->setEnabled(false);  // disabled components on active objects do receive
  auto* lh = hidden->addComponent<Listener>();
  lh->label = "hidden";
  hidden->setActive(false);
  g_log.clear();

  root->broadcastMessage("ping");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.ping", "b.ping"}));
  g_log.clear();
  a->sendMessage("ping");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.ping"}));
  g_log.clear();
  root->broadcastMessage("value", 3.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.value3", "b.value3"}));

  // No receiver: silent unless a receiver is required.
  root->broadcastMessage("nobodyHasThis");
  EXPECT_TRUE(loggedErrors().empty());
  // The third argument asks for a receiver, which turns the silent case above into one logged
  // error.
  root->sendMessage("nobodyHasThis", {}, true);
  EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace
}  // namespace aero::test
