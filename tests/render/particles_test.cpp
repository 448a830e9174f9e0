// CPU particles: determinism, bursts and durations, play and stop, time scale, presets and
// simulation spaces. No window needed.

#include <cmath>
#include <numeric>

#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using Preset = ParticleSystem::Preset;

// Each test places emitters with system(), advances time in fixed steps, then reads the particles
// or the resolved parameters. meanY() condenses a system to one height.
class Particles : public EngineTest {
 protected:
  ParticleSystem* system(Preset preset, int seed = 1, bool playOnAwake = true, Vec3 at = {0, 0, 0}) {
    Object* o = make("Fx");
    o->transform()->setPosition(at);
    auto* p = o->addComponent<ParticleSystem>();
    p->preset = preset;
    p->seed = seed;
    p->playOnAwake = playOnAwake;
    return p;
  }
  // Averages world heights, so local and world systems compare alike; no particles give 0 instead
  // of a division by zero.
  static float meanY(const ParticleSystem& p) {
    float sum = 0;
    for (auto& part : p.particles()) sum += p.worldPosition(part).y;
    return p.particles().empty() ? 0 : sum / static_cast<float>(p.particles().size());
  }
};

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  ParticleSystem* a = system(Preset::Smoke, 7);
  ParticleSystem* b = system(Preset::Smoke, 7);
  ParticleSystem* c = system(Preset::Smoke, 8);
  step(45, 1.0 / 30);
  ASSERT_GT(a->particleCount(), 10);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  bool allSame = true, anyDiffer = false;
  for (std::size_t i = 0; i < a->particles().size(); ++i) {
    allSame = allSame && a->particles()[i].position == b->particles()[i].position;
    // The system with seed 8 may hold a different number of particles, so the index is checked
    // before comparing; a single differing position is enough.
    if (i < c->particles().size()) anyDiffer = anyDiffer || a->particles()[i].position != c->particles()[i].position;
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDiffer);
  // Playing again restarts the sequence: a replayed system matches a fresh one.
  a->clear();
  // The replayed system and the fresh one start together and run the same five steps, so equal
  // counts and positions show that play() went back to the start of the sequence for seed 7.
  a->play();
  ParticleSystem* fresh = system(Preset::Smoke, 7);
  step(5, 1.0 / 30);
  ASSERT_EQ(a->particleCount(), fresh->particleCount());
  for (std::size_t i = 0; i < a->particles().size(); ++i)
    EXPECT_EQ(a->particles()[i].position, fresh->particles()[i].position);
}

TEST_F(Particles, BurstPresetsEmitOnceAndStopPlayingWhenTheirParticlesAreGone) {
  struct Case {
    Preset preset;
    int burst;
  };
  for (Case c : {Case{Preset::Splash, 40}, Case{Preset::Explosion, 60}, Case{Preset::Confetti, 120}}) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    ParticleSystem* p = system(c.preset);
    EXPECT_TRUE(p->isPlaying());
    step(1, 1.0 / 60);
    EXPECT_EQ(p->particleCount(), c.burst);
    step(60, 0.1);  // six seconds: past every preset's duration and lifetime
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
  }
}

TEST_F(Particles, ContinuousEmissionFollowsTheRateUntilStopped) {
  ParticleSystem* p = system(Preset::Custom);
  p->emissionRate = 20;
  // Long enough that no particle dies in the test's 4.5 s, so the count is purely what was
  // emitted: 1.5 s at 20 a second gives 30.
  p->lifetime = 100;
  step(30, 0.05);  // 1.5 s
  EXPECT_EQ(p->particleCount(), 30);
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  step(20, 0.05);
  EXPECT_EQ(p->particleCount(), 30) << "stopping ends emission; the particles live on";
  p->maxParticles = 35;
  p->play();
  // Two more seconds at 20 a second would bring the count from 30 to 70; the cap holds it at 35.
  step(40, 0.05);
  EXPECT_EQ(p->particleCount(), 35);
}

TEST_F(Particles, NothingPlaysUntilAskedWhenNotPlayingOnAwake) {
  ParticleSystem* p = system(Preset::Splash, 1, false);
  step(5);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);
  p->play();
  step(1);
  EXPECT_EQ(p->particleCount(), 40);
}

TEST_F(Particles, AZeroTimeScaleFreezesThem) {
  ParticleSystem* p = system(Preset::Smoke);
  step(20, 1.0 / 30);
  std::vector<Vec3> before;
  for (auto& part : p->particles()) before.push_back(part.position);
  Time::setTimeScale(0);
  step(20, 1.0 / 30);
  ASSERT_EQ(p->particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(p->particles()[i].position, before[i]);
  Time::setTimeScale(1);
}

TEST_F(Particles, SmokeRisesWhileSplashWaterFallsBack) {
  ParticleSystem* smoke = system(Preset::Smoke, 3, true, {0, 0, 0});
  ParticleSystem* splash = system(Preset::Splash, 3, true, {50, 0, 0});
  step(15, 1.0 / 30);
  float smokeEarly = meanY(*smoke);
  int risingEarly = 0;
  for (auto& part : splash->particles()) risingEarly += splash->worldVelocity(part).y > 0 ? 1 : 0;
  // Multiplying before dividing keeps the integer threshold from collapsing to 0: with 40 drops it
  // is 120 / 4 = 30, so at least 31 must still rise.
  EXPECT_GT(risingEarly, splash->particleCount() * 3 / 4) << "half a second in, most drops still rise";
  step(12, 1.0 / 30);
  // 0.9 s in, the splash has passed its top and its drops head down.
  ASSERT_GT(splash->particleCount(), 20);
  int falling = 0;
  for (auto& part : splash->particles()) falling += splash->worldVelocity(part).y < 0 ? 1 : 0;
  EXPECT_GT(falling, splash->particleCount() / 2);
  // These 18 steps bring the time to 1.5 s, so the smoke is compared with its own mean height one
  // second earlier.
  step(18, 1.0 / 30);
  EXPECT_GT(meanY(*smoke), smokeEarly + 0.5f);
}

TEST_F(Particles, LocalParticlesTravelWithTheEmitterAndWorldOnesStayBehind) {
  ParticleSystem* local = system(Preset::SpeedStreaks);
  ParticleSystem* world = system(Preset::Smoke);
  EXPECT_FALSE(local->params().world);
  EXPECT_TRUE(world->params().world);
  step(10, 1.0 / 60);
  ASSERT_GT(local->particleCount(), 0);
  ASSERT_GT(world->particleCount(), 0);
  // Positions are taken just before the move and compared with no step in between, so only the
  // emitter's transform can change them: a local particle shifts by 100 in x, a world one not at
  // all.
  Vec3 l0 = local->worldPosition(local->particles()[0]);
  Vec3 w0 = world->worldPosition(world->particles()[0]);
  local->transform()->setPosition({100, 0, 0});
  world->transform()->setPosition({100, 0, 0});
  EXPECT_NEAR(local->worldPosition(local->particles()[0]).x - l0.x, 100, 1e-3f);
  EXPECT_EQ(world->worldPosition(world->particles()[0]), w0);
  // The field overrides the preset's space.
  world->simulationSpace = ParticleSystem::Space::Local;
  EXPECT_FALSE(world->params().world);
}

// Gravity pulls down in the world whichever way a local emitter faces; without gravity (and
// drag) a particle keeps its velocity.
TEST_F(Particles, GravityPullsDownInTheWorldWhicheverWayALocalEmitterFaces) {
  struct Case {
    const char* what;
    Preset preset;
    float turnZ;  // the emitter's roll, degrees
  };
  for (const Case& c : {Case{"upright", Preset::Splash, 0}, Case{"upside down", Preset::Splash, 180},
                        Case{"on its side", Preset::Splash, 90}}) {
    SCOPED_TRACE(c.what);
    ParticleSystem* p = system(c.preset);
    p->simulationSpace = ParticleSystem::Space::Local;
    p->transform()->setRotation(math::euler(0, 0, c.turnZ));
    step(2, 1.0 / 60);
    ASSERT_GT(p->particleCount(), 0);
    float before = p->worldVelocity(p->particles()[0]).y;
    // The vertical speed must drop in every frame, also upside down, where gravity applied in the
    // emitter's own space would push the drops up. The comparison needs particles()[0] to stay the
    // same particle over these ten frames.
    for (int i = 0; i < 10; ++i) {
      step(1, 1.0 / 60);
      const float now = p->worldVelocity(p->particles()[0]).y;
      EXPECT_LT(now, before) << "frame " << i;
      before = now;
    }
    SetUp();  // a fresh world for the next case
  }
  ParticleSystem* streaks = system(Preset::SpeedStreaks);
  streaks->transform()->setRotation(math::euler(0, 0, 180));
  step(2, 1.0 / 60);
  ASSERT_GT(streaks->particleCount(), 0);
  const Vec3 v = streaks->particles()[0].velocity;
  step(5, 1.0 / 60);
  EXPECT_EQ(streaks->particles()[0].velocity, v);
}

TEST_F(Particles, FieldsOverrideThePresetOnlyWhenSet) {
  ParticleSystem* p = system(Preset::Smoke);
  ParticleSystem::Params base = p->params();
  EXPECT_EQ(base.lifetime, 3);
  p->lifetime = 0.5f;
  p->size = 2;
  // The colour multiplies the preset's instead of replacing it: green becomes 0 and alpha half of
  // the preset's, whereas lifetime and size are taken as given.
  p->color = {1, 0, 0, 0.5f};
  ParticleSystem::Params now = p->params();
  EXPECT_EQ(now.lifetime, 0.5f);
  EXPECT_EQ(now.size, 2);
  EXPECT_EQ(now.rate, base.rate);
  EXPECT_NEAR(now.startColor.g, 0, 1e-6f);
  EXPECT_NEAR(now.startColor.a, base.startColor.a * 0.5f, 1e-6f);
  step(30, 1.0 / 30);
  for (auto& part : p->particles()) EXPECT_LE(part.age, part.lifetime);
  // A particle's lifetime may exceed the set value by up to a fifth: 0.5 s times 1.2 is 0.6 s. The
  // run lasts 1 s, so the earliest particles have already outlived that limit.
  for (auto& part : p->particles()) EXPECT_LE(part.lifetime, 0.5f * 1.2f + 1e-4f);
}

TEST_F(Particles, ColourAndSizeRunFromStartToEndOverALife) {
  ParticleSystem* p = system(Preset::Smoke);
  step(10, 0.1);
  p->stop();
  ASSERT_GT(p->particleCount(), 0);
  // A copy, whose age can be set to either end of its life without disturbing the system.
  ParticleSystem::Particle part = p->particles()[0];
  ParticleSystem::Params params = p->params();
  part.age = 0;
  EXPECT_NEAR(p->currentColor(part).a, params.startColor.a, 1e-5f);
  EXPECT_NEAR(p->currentSize(part), part.size, 1e-5f);
  part.age = part.lifetime;
  EXPECT_NEAR(p->currentColor(part).a, params.endColor.a, 1e-5f);
  // endSize is a factor on the particle's own size, not a size in itself: a particle of size 0.5
  // with endSize 3 would end at 1.5.
  EXPECT_NEAR(p->currentSize(part), part.size * params.endSize, 1e-4f);
}

TEST_F(Particles, WeatherFallsRoundTheMainCameraAndStaysWhereItFell) {
  Object* view = make("View");
  view->setTag("MainCamera");
  view->addComponent<Camera>();
  view->transform()->setPosition({400, 60, -200});
  struct Case {
    Preset preset;
    float reach;  // metres from the camera across, the preset's ring or sphere
  };
  for (Case c : {Case{Preset::Rain, 45}, Case{Preset::Snow, 50}}) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    // The case before left the view at its second place, so it goes back first. The emitter starts
    // at the origin and has to follow the camera to pass.
    view->transform()->setPosition({400, 60, -200});
    ParticleSystem* p = system(c.preset, 5, true, {0, 0, 0});
    p->followCamera = true;
    p->maxParticles = 5000;
    step(20, 0.02);
    ASSERT_GT(p->particleCount(), 50);
    for (auto& part : p->particles()) {
      Vec3 w = p->worldPosition(part);
      // Horizontal distance from the camera at x 400, z -200, with height ignored and one metre of
      // slack.
      ASSERT_LE(std::hypot(w.x - 400, w.z + 200), c.reach + 1) << "the weather stands round the view";
      ASSERT_LT(p->worldVelocity(part).y, 0) << "and falls";
    }
    // The view moves on: new particles fill the air round it, the old ones stay behind.
    view->transform()->setPosition({-300, 60, 500});
    step(20, 0.02);
    EXPECT_NEAR(p->transform()->position().x, -300, 1e-3f);
    // Relies on the list keeping the oldest particle first, and on that particle living through
    // the 0.8 s of both runs.
    Vec3 first = p->worldPosition(p->particles()[0]);
    EXPECT_LE(std::hypot(first.x - 400, first.z + 200), c.reach + 2) << "the oldest one still falls where it started";
    int nearNewView = 0;
    for (auto& part : p->particles()) {
      Vec3 w = p->worldPosition(part);
      // The two views lie 700 apart in x and in z, about 990 in all, so a particle this close to
      // the new one cannot be a leftover from the old.
      nearNewView += std::hypot(w.x + 300, w.z - 500) <= c.reach + 1 ? 1 : 0;
    }
    EXPECT_GT(nearNewView, 30);
    p->object()->setActive(false);
  }
}

}  // namespace
}  // namespace aero::test
