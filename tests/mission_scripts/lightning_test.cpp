// The lightning scripts: Thunder's three tag tests switch the storm cameras and the fire with
// thunder now and later; Thunder2 flashes a bolt for its time (the first with four claps
// together 2 s on); a lightning slab flashes, lights its lamp and plays one of five claps,
// once.
#include <algorithm>

#include <ostream>

#include "mission_scripts/fixture.h"
#include "missions/lighting_slab.h"
#include "missions/thunder.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/sprite_renderer.h"

namespace aero::test {
namespace {

class Lightning : public MissionFixture {
 protected:
  Object* flag(const std::string& name, bool active) {
    Object* o = make(name);
    o->setActive(active);
    return o;
  }
  // Moves a visitor of `tag` in; the game time of the frame in which `entered` first holds.
  double arrive(const std::string& tag, const std::function<bool()>& entered) {
    // Creates a new visitor per call. If `entered` never holds, all ten frames run and the time is
    // returned all the same, so callers must check the state themselves.
    enter(visitor(tag), Vec3(0), entered);
    return Time::time();
  }
};

// ---- Thunder -------------------------------------------------------------------------------

struct ThunderCase {
  const char* tag;
  // After the entry, -1 for "left as it was" (each starts as the opposite of its value here,
  // or as given in `start` when left).
  int cam1, cam2, fire, plane_col_3;
  // Both counts are totals since the test began, so thundersAfter includes the claps of
  // thundersNow.
  int thundersNow, thundersAfter;  // after 2.5 s
  bool hidesCol2At2, hidesCol3At2;
};
std::ostream& operator<<(std::ostream& os, const ThunderCase& c) { return os << c.tag; }

class ThunderTags : public Lightning, public ::testing::WithParamInterface<ThunderCase> {};

// Checks each case at three stages: the entry frame, both sides of the 2 s mark, and 2.5 s for the
// total of claps.
TEST_P(ThunderTags, SwitchTheStormAndRollTheThunder) {
  const ThunderCase& c = GetParam();
  soundManager();
  auto* t = volume<Thunder>("Storm");
  // An object expected on (1) starts off and one expected off (0) starts on, so a switch that
  // never happened fails the test. An object to be left alone (-1) starts on.
  auto start = [](int after) { return after == -1 ? true : after == 0; };
  t->cam1 = flag("Cam1", start(c.cam1));
  t->cam2 = flag("Cam2", start(c.cam2));
  t->fire = flag("Fire", start(c.fire));
  t->plane_col_3 = flag("PlaneCol3", start(c.plane_col_3));
  // Starts on in every case, since the only change a case can expect of it is being hidden at 2 s.
  t->plane_col_2 = flag("PlaneCol2", true);
  frames(1);

  // Mirrors start(): -1 must still be on, 1 must have come on and 0 must have gone off.
  const auto expectAfterEntry = [&](Object* o, int after) {
    EXPECT_EQ(o->activeSelf(), after == -1 ? true : after == 1) << o->name();
  };
  // Every case switches cam2 in its entry frame.
  const double t0 = arrive(c.tag, [&] { return t->cam2->activeSelf() != start(c.cam2); });
  expectAfterEntry(t->cam1.get(), c.cam1);
  expectAfterEntry(t->cam2.get(), c.cam2);
  expectAfterEntry(t->fire.get(), c.fire);
  expectAfterEntry(t->plane_col_3.get(), c.plane_col_3);
  EXPECT_EQ(thunders(), c.thundersNow);

  // Just before the 2 s mark nothing delayed may have happened to the two plane colliders yet.
  until(t0, 1.9);
  EXPECT_TRUE(t->plane_col_2->activeSelf());
  expectAfterEntry(t->plane_col_3.get(), c.plane_col_3);
  until(t0, 2.1);
  EXPECT_EQ(t->plane_col_2->activeSelf(), !c.hidesCol2At2);
  // Checked only where hiding is expected; the other rows make no claim about plane_col_3 after 2
  // s.
  if (c.hidesCol3At2) {
    EXPECT_FALSE(t->plane_col_3->activeSelf());
  }
  until(t0, 2.5);
  EXPECT_EQ(thunders(), c.thundersAfter);
  EXPECT_TRUE(loggedErrors().empty());
}

// Reading the fire row: cam1 goes off while cam2, the fire and plane_col_3 come on, with one clap
// at once. A second clap has sounded by 2.5 s, and plane_col_3 is off again just after 2 s while
// plane_col_2 stays on.
INSTANTIATE_TEST_SUITE_P(Tags, ThunderTags,
                         ::testing::Values(
                             //          tag         cam1 cam2 fire col3 now after col2 col3
                             ThunderCase{"Planecol", 1,   0,   -1,  -1,  1,  1,    true, false},
                             ThunderCase{"fire",     0,   1,   1,   1,   1,  2,    false, true},
                             ThunderCase{"time2",    -1,  0,   -1,  -1,  0,  0,    false, false}));

// The table above only shows that the second clap falls somewhere before 2.5 s; this pins it
// between 0.9 and 1.1 s.
TEST_F(Lightning, FiresSecondClapOneSecondAfterTheFire) {
  soundManager();
  auto* t = volume<Thunder>("Storm");
  t->cam1 = flag("Cam1", true);
  t->cam2 = flag("Cam2", false);
  // Must start off, because arrive() below takes the fire coming on as the moment of entry.
  t->fire = flag("Fire", false);
  t->plane_col_3 = flag("PlaneCol3", false);
  frames(1);
  const double t0 = arrive("fire", [&] { return t->fire->activeSelf(); });
  until(t0, 0.9);
  EXPECT_EQ(thunders(), 1);
  until(t0, 1.1);
  EXPECT_EQ(thunders(), 2);
}

// ---- Thunder2 ------------------------------------------------------------------------------

struct BoltCase {
  const char* tag;
  int bolt;      // 3 to 6
  // Counted from the entry frame; checked 0.1 s to either side.
  double shown;  // seconds
  // Does not include the single clap that sounds on entry, so active3 makes five in all.
  int claps;     // thunder sounds together 2 s after the entry
};
std::ostream& operator<<(std::ostream& os, const BoltCase& c) { return os << c.tag; }

class Bolts : public Lightning, public ::testing::WithParamInterface<BoltCase> {};

TEST_P(Bolts, FlashForTheirTimeWithThunder) {
  const BoltCase& c = GetParam();
  soundManager();
  auto* t = volume<Thunder2>("Bolts");
  // Pointers to members let the loop fill the four separately named fields in order: index 0 is
  // thunder3 and receives Bolt3, index 3 is thunder6 and receives Bolt6.
  Ref<Object> Thunder2::*fields[] = {&Thunder2::thunder3, &Thunder2::thunder4, &Thunder2::thunder5,
                                     &Thunder2::thunder6};
  std::vector<Object*> bolts;
  for (int i = 0; i < 4; ++i) {
    bolts.push_back(flag("Bolt" + std::to_string(i + 3), false));
    t->*fields[i] = bolts.back();
  }
  // Bolt numbers start at 3, so bolt 5 is bolts[2].
  Object* bolt = bolts[c.bolt - 3];
  frames(1);

  const double t0 = arrive(c.tag, [&] { return bolt->activeSelf(); });
  // The tag must light its own bolt and leave the other three dark.
  for (Object* b : bolts) EXPECT_EQ(b->activeSelf(), b == bolt) << b->name();
  EXPECT_EQ(thunders(), 1);

  // The later claps come in one frame.
  until(t0, 1.9);
  EXPECT_TRUE(bolt->activeSelf());
  // Baseline for the claps that come at 2 s; it still holds only the entry clap.
  const int before = thunders();
  EXPECT_EQ(before, 1);
  // Largest rise in the thunder count within a single frame. Four claps spread over four frames
  // would still total 4 but leave this at 1, so comparing both values proves that they sound
  // together.
  int jump = 0;
  // Steps one frame at a time across the 2 s mark, since until() would hide in which frame each
  // clap came.
  while (Time::time() < t0 + 2.1) {
    const int n = thunders();
    frames(1);
    jump = std::max(jump, thunders() - n);
  }
  EXPECT_EQ(thunders() - before, c.claps);
  EXPECT_EQ(jump, c.claps);

  // Only the 4 s bolt gets here, and must still be lit at 3.9 s. For the 2 s bolts the check at
  // 1.9 s has already done this job.
  if (c.shown > 2.1) {
    until(t0, c.shown - 0.1);
    EXPECT_TRUE(bolt->activeSelf());
  }
  // For a 2 s bolt this is 2.1 s, which the loop above has already reached, so no further frames
  // are needed.
  until(t0, c.shown + 0.1);
  EXPECT_FALSE(bolt->activeSelf());
  EXPECT_TRUE(loggedErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Tags, Bolts,
                         ::testing::Values(BoltCase{"active3", 3, 4, 4}, BoltCase{"active4", 4, 2, 0},
                                           BoltCase{"active5", 5, 2, 0}, BoltCase{"active6", 6, 2, 0}));

TEST_F(Lightning, AStormSwitchedOffMidFlashDropsItsPendingCalls) {
  soundManager();
  auto* t = volume<Thunder2>("Bolts");
  Object* bolt = flag("Bolt3", false);
  t->thunder3 = bolt;
  frames(1);
  const double t0 = arrive("active3", [&] { return bolt->activeSelf(); });
  // One second in, the four claps due at 2 s and the hiding due at 4 s are both still pending.
  until(t0, 1);
  t->object()->setActive(false);
  // Waits past both due times. A bolt that is still lit and a count still at one show that neither
  // call ran.
  until(t0, 5);
  EXPECT_TRUE(bolt->activeSelf());
  EXPECT_EQ(thunders(), 1);
  EXPECT_TRUE(loggedErrors().empty());
}

// ---- LightingSlab --------------------------------------------------------------------------

class Slabs : public Lightning {
 protected:
  // "LightSounds" with `claps` sound children.
  std::vector<AudioSource*> lightSounds(int claps) {
    // Registered under the name that each source below refers to.
    audio::registerClip(AudioClip::fromSamples("clap", synth::kSampleRate, 1, synth::tone(80, 3.0f)));
    Object* root = make("LightSounds");
    std::vector<AudioSource*> out;
    for (int i = 0; i < claps; ++i) {
      // Created in order under one root, so position i in the returned list is also child i of
      // LightSounds.
      auto* s = make("Clap" + std::to_string(i), root)->addComponent<AudioSource>();
      // Keeps the sources silent until a slab plays one, so playing() counts only the slab's
      // doing.
      s->playOnAwake = false;
      s->clip.name = "clap";
      out.push_back(s);
    }
    return out;
  }
  // A dark slab at `pos` with its lamp (off) as first child.
  LightingSlab* slab(const Vec3& pos) {
    LightingSlab* s = volume<LightingSlab>("Slab", pos);
    // Dark, so that the flash to white is visible to the tests.
    s->object()->addComponent<SpriteRenderer>()->color = Color{0.1f, 0.1f, 0.1f, 1};
    // Must be the first child made, as lamp() reads child 0.
    make("Lamp", s->object())->addComponent<Light>()->setEnabled(false);
    return s;
  }
  static Light* lamp(LightingSlab* s) { return s->object()->child(0)->getComponent<Light>(); }
  // Counts the sounding claps and stores the index of the last one found. `which` is left
  // untouched when none sounds, so callers set it beforehand.
  static int playing(const std::vector<AudioSource*>& claps, int* which = nullptr) {
    int n = 0;
    for (std::size_t i = 0; i < claps.size(); ++i)
      if (claps[i]->isPlaying()) {
        ++n;
        if (which) *which = static_cast<int>(i);
      }
    return n;
  }
};

TEST_F(Slabs, FlashOnceLightTheLampForTwoSecondsAndPlayOneClap) {
  const auto claps = lightSounds(5);
  LightingSlab* s = slab(Vec3(0));
  frames(1);
  Object* player = visitor("Player");
  const double t0 = Time::time();
  enter(player, Vec3(0), [&] { return lamp(s)->enabled(); });
  ASSERT_TRUE(lamp(s)->enabled());
  // The lamp's two seconds are measured from the frame it came on, not from the start of the
  // approach.
  const double lit = Time::time();
  EXPECT_GT(lit, t0);
  EXPECT_EQ(playing(claps), 1);
  EXPECT_EQ(s->object()->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  // The slab turns its own trigger off on entry, which is what keeps a second visit from firing
  // it.
  EXPECT_FALSE(s->object()->getComponent<BoxCollider>()->enabled());

  until(lit, 1.9);
  EXPECT_TRUE(lamp(s)->enabled());
  until(lit, 2.1);
  EXPECT_FALSE(lamp(s)->enabled());

  // Out and in again: the slab is spent.
  for (AudioSource* c : claps) c->stop();
  player->transform()->setPosition(Vec3(0, 0, -10));
  // Gives the physics time to see the visitor outside before it comes back.
  frames(2);
  enter(player);
  seconds(1);
  EXPECT_EQ(playing(claps), 0);
  EXPECT_FALSE(lamp(s)->enabled());
  EXPECT_TRUE(loggedErrors().empty());
}

// Six sounds are offered but only indices 0 to 4 may be drawn. With an even draw, the chance that
// a given clap is missing after 100 slabs is 0.8^100, about 2 in 10^10, so the test is random but
// practically never fails by luck.
TEST_F(Slabs, DrawEachOfTheFirstFiveClapsAndNeverASixth) {
  const auto claps = lightSounds(6);
  constexpr int kSlabs = 100;
  std::vector<LightingSlab*> slabs;
  // A spacing of 5 m leaves 3 m between the 2 m volumes, so a visitor approaching along z touches
  // a single slab.
  for (int i = 0; i < kSlabs; ++i) slabs.push_back(slab(Vec3(5.0f * i, 0, 0)));
  frames(1);
  int drawn[6] = {};
  for (int i = 0; i < kSlabs; ++i) {
    // Clears the previous slab's clap, or the count below could exceed one.
    for (AudioSource* c : claps) c->stop();
    Object* player = visitor("Player", Vec3(5.0f * i, 0, 0));
    enter(player, Vec3(5.0f * i, 0, 0), [&] { return lamp(slabs[i])->enabled(); });
    // Stays -1 if nothing sounds; the assertion then ends the test before it is used as an index.
    int which = -1;
    ASSERT_EQ(playing(claps, &which), 1) << "slab " << i;
    ++drawn[which];
    eng().destroy(player);
  }
  for (int i = 0; i < 5; ++i) EXPECT_GT(drawn[i], 0) << "clap " << i;
  EXPECT_EQ(drawn[5], 0);
}

// The scene has no LightSounds object. The missing sounds must not stop the slab from flashing,
// lighting its lamp and disarming itself.
TEST_F(Slabs, WithoutLightSoundsTheSlabStillFlashesAndLogsOnce) {
  LightingSlab* s = slab(Vec3(0));
  frames(1);
  EXPECT_TRUE(loggedErrors().empty());  // the failed search itself is no fault
  enter(visitor("Player"), Vec3(0), [&] { return lamp(s)->enabled(); });
  EXPECT_TRUE(lamp(s)->enabled());
  EXPECT_EQ(s->object()->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_FALSE(s->object()->getComponent<BoxCollider>()->enabled());
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("lightSounds"), std::string::npos) << loggedErrors()[0];
}

// With three claps, draws of 3 and 4 find no child. An even draw makes about 16 of the 40 slabs
// silent, and the chance of none at all is 0.6^40, about 1 in 10^9.
TEST_F(Slabs, WithFewerThanFiveClapsAMissingOneIsSkippedAndLogged) {
  const auto claps = lightSounds(3);
  constexpr int kSlabs = 40;
  std::vector<LightingSlab*> slabs;
  for (int i = 0; i < kSlabs; ++i) slabs.push_back(slab(Vec3(5.0f * i, 0, 0)));
  frames(1);
  int silent = 0;
  for (int i = 0; i < kSlabs; ++i) {
    for (AudioSource* c : claps) c->stop();
    // Taken before the entry, to tell whether this particular slab logged anything.
    const std::size_t errors = loggedErrors().size();
    Object* player = visitor("Player", Vec3(5.0f * i, 0, 0));
    enter(player, Vec3(5.0f * i, 0, 0), [&] { return lamp(slabs[i])->enabled(); });
    ASSERT_TRUE(lamp(slabs[i])->enabled()) << "slab " << i;
    const int n = playing(claps);
    ASSERT_LE(n, 1);
    // A silent slab need not log: once a missing child has been reported, later draws of it pass
    // quietly.
    if (n == 0) {
      ++silent;
      // Each missing clap is reported once, naming its child.
      if (loggedErrors().size() > errors) {
        const std::string& e = loggedErrors().back();
        EXPECT_TRUE(e.find("child 3") != std::string::npos || e.find("child 4") != std::string::npos) << e;
      }
    } else {
      // A slab that found its clap must add no error.
      EXPECT_EQ(loggedErrors().size(), errors);
    }
    eng().destroy(player);
  }
  EXPECT_GT(silent, 0);
  // One report each for child 3 and child 4, however many slabs draw them.
  EXPECT_LE(loggedErrors().size(), 2u);
}

TEST_F(Slabs, OtherTagsLeaveTheSlabArmed) {
  const auto claps = lightSounds(5);
  LightingSlab* s = slab(Vec3(0));
  frames(1);
  enter(visitor("Planecol"));
  seconds(1);
  EXPECT_EQ(playing(claps), 0);
  EXPECT_FALSE(lamp(s)->enabled());
  // The trigger is still enabled, so a player arriving later can set the slab off.
  EXPECT_TRUE(s->object()->getComponent<BoxCollider>()->enabled());
}

}  // namespace
}  // namespace aero::test
