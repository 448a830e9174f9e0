// The mipmap chain the renderer uploads: every level down to 1x1, each texel the rounded mean
// of all the texels it covers above it, odd sizes included (no row or column dropped).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/texture.h"

namespace aero::test {
namespace {

// A texture whose red channel holds `red` (rows bottom to top), the other channels fixed.
Texture withRed(int w, int h, const std::vector<int>& red) {
  Texture t;
  t.width = w;
  t.height = h;
  for (int v : red) t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(v), 7, 0, 255});
  return t;
}

TEST(MipChain, HalvesDownToOneTexelWithSizesRoundedDown) {
  const std::vector<std::pair<std::pair<int, int>, std::vector<std::pair<int, int>>>> cases{
      {{4, 4}, {{2, 2}, {1, 1}}},
      {{5, 3}, {{2, 1}, {1, 1}}},
      {{1, 4}, {{1, 2}, {1, 1}}},
      {{8, 1}, {{4, 1}, {2, 1}, {1, 1}}},
      {{1, 1}, {}},
  };
  for (const auto& [size, expected] : cases) {
    const std::vector<MipLevel> chain =
        mipChain(withRed(size.first, size.second, std::vector<int>(size.first * size.second, 9)));
    std::vector<std::pair<int, int>> sizes;
    for (const MipLevel& m : chain) {
      sizes.emplace_back(m.width, m.height);
      EXPECT_EQ(m.rgba.size(), static_cast<std::size_t>(m.width * m.height * 4));
    }
    EXPECT_EQ(sizes, expected) << size.first << "x" << size.second;
  }
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfWhatItCovers) {
  // 5x1 -> 2x1: the odd column goes to the last texel, so nothing is dropped.
  std::vector<MipLevel> chain = mipChain(withRed(5, 1, {0, 10, 20, 30, 100}));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].rgba[0], 5);
  EXPECT_EQ(chain[0].rgba[4], 50);  // (20 + 30 + 100) / 3
  EXPECT_EQ(chain[0].rgba[1], 7);
  EXPECT_EQ(chain[0].rgba[3], 255);

  // 2x2 -> 1x1: (10 + 20 + 30 + 41) / 4 = 25.25 rounds to 25; 4x2 -> 2x1 keeps left and right apart.
  chain = mipChain(withRed(2, 2, {10, 20, 30, 41}));
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].rgba[0], 25);
  chain = mipChain(withRed(4, 2, {0, 0, 200, 200, 0, 0, 200, 202}));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].rgba[0], 0);
  EXPECT_EQ(chain[0].rgba[4], 201);
  EXPECT_EQ(chain[1].rgba[0], 101);  // the mean of the level above, rounded half up
}

TEST(MipChain, ATextureWithoutItsPixelsHasNoChain) {
  EXPECT_TRUE(mipChain(Texture{}).empty());
  Texture short_pixels = withRed(4, 4, {1, 2, 3});
  EXPECT_TRUE(mipChain(short_pixels).empty());
}

}  // namespace
}  // namespace aero::test
