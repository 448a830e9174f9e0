// Numeric conventions: Euler order and read-back, angle lerps, rounding and formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace aero {
namespace {

TEST(Math, EulerComposesZThenXThenY) {
  // Turning y by 90 takes forward (z) to right (x); x by 90 takes forward down (-y).
  struct Row {
    Vec3 euler, in, out;
  } rows[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // z first, then x, then y: x axis -> (z 90) up -> (x 90) forward -> (y 90) right
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
  };
  // In the last row the z turn leaves forward alone, x by 90 takes it down, and the y turn leaves
  // down alone, hence (0, -1, 0).
  for (auto& r : rows) {
    Vec3 got = math::euler(r.euler) * r.in;
    // The looser bound of 1e-5 allows for rounding in the sines and cosines of the turns.
    EXPECT_TRUE(math::same(got, r.out) || glm::length(got - r.out) < 1e-5f)
        << r.euler.x << "," << r.euler.y << "," << r.euler.z << " -> " << got.x << "," << got.y << ","
        << got.z;
  }
}

// The Euler turn is exactly the three axis turns composed (y * x * z), to the bit: poses written
// through either form must agree, whatever shortcut the composition takes.
TEST(Math, EulerIsTheAxisTurnsComposedToTheBit) {
  // Signed zeros, negative angles, right angles and angles past a full turn, where a shortcut
  // could differ in a sign or a last bit.
  const Vec3 rows[] = {{0, 0, 0},        {-0.0f, 0, -0.0f}, {10, 20, 30},     {-10, -20, -30},
                       {90, 180, 270},   {1e-3f, 359.9f, -720}, {33.3f, -0.25f, 1e4f}, {0.1f, 0.2f, 0.3f}};
  for (const Vec3& e : rows) {
    Quat want = math::angleAxis(e.y, {0, 1, 0}) * math::angleAxis(e.x, {1, 0, 0}) * math::angleAxis(e.z, {0, 0, 1});
    Quat got = math::euler(e);
    for (int i = 0; i < 4; ++i) {
      // Float equality takes 0 and -0 as the same, so the sign is compared on its own.
      EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << e.x << "," << e.y << "," << e.z << " component " << i;
      EXPECT_EQ(got[i], want[i]) << e.x << "," << e.y << "," << e.z << " component " << i;
    }
  }
}

// Turns asked for again, in another order and among many others, come back with the very bits
// of the composed turn: what euler() keeps of recent turns never answers for another one.
TEST(Math, EulerAskedAgainGivesTheSameBitsAmongManyTurns) {
  std::vector<Vec3> turns;
  // A fixed seed gives the same turns on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the fraction lies in [0, 1) and the angle in
    // [-360, 360): 8388608 gives 0.5 and so 0 degrees.
    return static_cast<float>(seed >> 8) / 16777216.0f * 720 - 360;
  };
  for (int i = 0; i < 400; ++i) turns.push_back({next(), next(), next()});
  for (int i = 0; i < 40; ++i) turns.push_back({0, 0, static_cast<float>(i) * 0.5f});  // alike but for one angle
  // This and the next turn are equal under == but differ in bits, so a kept result matched by ==
  // could come back with a wrong zero sign.
  turns.push_back({0, 0, -0.0f});
  turns.push_back({0, 0, 0});
  auto composed = [](const Vec3& e) {
    return math::angleAxis(e.y, {0, 1, 0}) * math::angleAxis(e.x, {1, 0, 0}) * math::angleAxis(e.z, {0, 0, 1});
  };
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t k = 0; k < turns.size(); ++k) {
      // There are 442 turns and 7 shares no factor with 442, so steps of 7 still visit each turn
      // once: k = 64 gives 448 % 442 = 6. The middle pass runs backwards.
      const Vec3& e = turns[pass == 1 ? turns.size() - 1 - k : (k * 7) % turns.size()];
      const Quat got = math::euler(e), want = composed(e);
      ASSERT_TRUE(math::sameBits(got, want)) << "pass " << pass << ": " << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, SameBitsTellsZeroSignsAndMatchesANaNWithItself) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 3.0000002f is the next float above 3, so one bit of difference must show. NaN is unequal to
  // itself under ==, so its row passes only when bits are compared.
  struct Row {
    Vec3 a, b;
    bool same;
  } rows[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{1, 2, 3}, {1, 2, 3.0000002f}, false},
      {{0, 0, 0}, {0, -0.0f, 0}, false},
      {{nan, 0, 0}, {nan, 0, 0}, true},
      {{1, 2, 3}, {3, 2, 1}, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(math::sameBits(r.a, r.b), r.same) << r.a.x << "," << r.a.y << "," << r.a.z;
    // The same rows serve the quaternion overload; the shared 1 leaves the other three components
    // to decide.
    EXPECT_EQ(math::sameBits(Quat(1, r.a.x, r.a.y, r.a.z), Quat(1, r.b.x, r.b.y, r.b.z)), r.same);
  }
}

TEST(Math, EulerReadsBackInZeroTo360) {
  // No row has x at 90, where the y and z turns share an axis and cannot be told apart on reading
  // back.
  struct Row {
    Vec3 in, out;
  } rows[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{45, 180, 0}, {45, 180, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{80, 300, 15}, {80, 300, 15}},
  };
  for (auto& r : rows) {
    Vec3 got = math::eulerAngles(math::euler(r.in));
    for (int i = 0; i < 3; ++i) {
      // Compared around the circle, so 359.9999 counts as close to 0; the checks below hold the
      // range separately.
      float d = std::fabs(math::deltaAngle(got[i], r.out[i]));
      EXPECT_LT(d, 1e-3f) << "axis " << i << " of " << r.in.x << "," << r.in.y << "," << r.in.z << ": " << got[i];
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
    }
  }
}

TEST(Math, LerpAngleTakesTheShorterArc) {
  struct Row {
    float a, b, t, want;
  } rows[] = {
      {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},  {0, 180, 0.5f, 90},
      {0, 190, 0.5f, -85},  {0, 90, 2.0f, 90},  {0, 90, -1.0f, 0},
      {720, 10, 1.0f, 730},
  };
  // The result is not wrapped: 350 to 10 is +20, so halfway is 360, and 720 to 10 is +10, giving
  // 730. From 0 to 190 the short way is -170, halfway -85. A t outside 0 to 1 is clamped.
  for (auto& r : rows) EXPECT_NEAR(math::lerpAngle(r.a, r.b, r.t), r.want, 1e-4f) << r.a << "->" << r.b;
  EXPECT_FLOAT_EQ(math::lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(math::lerp(0, 10, -0.5f), 0);
}

TEST(Math, Approximately) {
  // The tolerance grows with the values: 0.5 passes at a million while 0.00001 fails at 1. Against
  // zero it shrinks to a tiny floor that admits the smallest denormal but not 1e-30.
  EXPECT_TRUE(math::approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(math::approximately(1.0f, 1.00001f));
  EXPECT_TRUE(math::approximately(0.0f, 0.0f));
  EXPECT_FALSE(math::approximately(0.0f, 1e-30f));
  EXPECT_TRUE(math::approximately(0.0f, std::numeric_limits<float>::denorm_min()));
  EXPECT_TRUE(math::approximately(1e6f, 1e6f + 0.5f));
}

TEST(Math, RoundsHalvesToEven) {
  struct Row {
    float in, out;
  } rows[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (auto& r : rows) {
    // -0.5 may come back as -0, which equals the 0 in the table.
    EXPECT_EQ(math::roundHalfEven(r.in), r.out) << r.in;
    EXPECT_EQ(math::roundToInt(r.in), static_cast<int>(r.out)) << r.in;
  }
}

TEST(Math, VectorEqualityUsesSquaredDistance) {
  // A gap of about 5e-6 passes and 1e-4 fails, so the limit on the squared distance lies between
  // roughly 2.5e-11 and 1e-8.
  EXPECT_TRUE(math::same(Vec3(1, 2, 3), Vec3(1, 2, 3.000005f)));
  EXPECT_FALSE(math::same(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
}

TEST(Format, PaddedWholeNumbersRoundHalvesAwayFromZero) {
  struct Row {
    double v;
    int digits;
    const char* want;
  } rows[] = {
      {5, 3, "005"},   {59.5, 2, "60"},  {2.5, 2, "03"}, {0.49, 2, "00"}, {123, 2, "123"},
      {-2.5, 2, "-03"}, {9.5, 1, "10"},  {0, 1, "0"},    {7.4999, 3, "007"},
  };
  // The digit count is a least width, not a cap: 123 at width 2 stays whole and 9.5 at width 1
  // gives "10". A minus sign is not counted in it. Unlike roundHalfEven, 2.5 becomes 3.
  for (auto& r : rows) EXPECT_EQ(formatPadded(r.v, r.digits), r.want) << r.v;
}

TEST(Format, DefaultNumberIsShortestThatReadsBack) {
  struct Row {
    float v;
    const char* want;
  } rows[] = {{60, "60"}, {2.5f, "2.5"}, {0.1f, "0.1"}, {-3, "-3"}, {187, "187"}, {1.0f / 3, "0.33333334"}};
  for (auto& r : rows) {
    EXPECT_EQ(formatNumber(r.v), r.want);
    // Exact equality is meant: a third needs all eight digits to read back as the same float.
    EXPECT_EQ(std::stof(formatNumber(r.v)), r.v);
  }
  // Below 2^24, so a float holds it exactly, and it must print in full without an exponent.
  EXPECT_EQ(formatNumber(1234567), "1234567");
}

}  // namespace
}  // namespace aero
