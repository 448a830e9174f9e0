// Text: UTF-8, the glyph atlas, and laying a label out inside its rectangle. CPU only.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/render/font.h"

namespace aero::test {
namespace {

// Throws instead of dereferencing null, so a machine without the font gets a failed test that
// names the package.
Font& defaultFont() {
  Font* f = Font::get();
  if (!f) throw std::runtime_error("DejaVu Sans is missing (fonts-dejavu-core)");
  return *f;
}

// Slack widens `outer` on all four sides, and touching an edge counts as inside.
bool inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

TEST(TextLayout, Utf8DecodesAndMarksBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> cps;
  };
  // Valid sequences of one to four bytes come first: C3 A9 gives (3 << 6) + 0x29 = 0xE9. Broken
  // input yields one U+FFFD per bad byte, not per sequence, so E2 82 before "x" gives two and the
  // "x" survives. The literal "a\x80" "b" is split because a hex escape would otherwise swallow
  // the b.
  const Case cases[] = {
      {"A", {'A'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},
      {"\xFF", {0xFFFD}},
      {"a\x80" "b", {'a', 0xFFFD, 'b'}},
      {"\xE2\x82" "x", {0xFFFD, 0xFFFD, 'x'}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.cps) << c.text;
}

TEST(TextLayout, TheAtlasHoldsTheGlyphsTheGameWrites) {
  const FontAtlas& a = defaultFont().atlas(24);
  EXPECT_EQ(a.pixelSize, 24);
  EXPECT_GT(a.ascent, 0);
  // Descent is negative, measured below the baseline, so a line's glyph height is ascent minus
  // descent, as the wrapping test computes it.
  EXPECT_LT(a.descent, 0);
  EXPECT_EQ(a.alpha.size(), static_cast<std::size_t>(a.width) * a.height);
  for (std::uint32_t cp : {std::uint32_t('A'), std::uint32_t('0'), 0xE9u, 0x20ACu, 0x2605u, 0x2713u, 0x2192u}) {
    const Glyph* g = a.glyph(cp);
    ASSERT_NE(g, nullptr) << cp;
    EXPECT_GT(g->advance, 0) << cp;
    // A missing glyph falls back to the one for '?', so a non-null pointer alone would not prove
    // that the font has this character.
    EXPECT_NE(g, a.glyph('?')) << cp;
  }
  // A code point the font lacks shows as '?'.
  EXPECT_EQ(a.glyph(0x65E5), a.glyph('?'));
  // The same size twice is the same atlas; sizes are clamped.
  EXPECT_EQ(&defaultFont().atlas(24), &a);
  EXPECT_EQ(defaultFont().atlas(1000).pixelSize, 128);
  EXPECT_EQ(defaultFont().atlas(0).pixelSize, 4);
}

TEST(TextLayout, FontsAreFoundByName) {
  Font* regular = Font::get("");
  Font* bold = Font::get("DejaVuSans-Bold");
  Font* alsoBold = Font::get("Arial Bold");
  Font* unknown = Font::get("NoSuchFont");
  // An unknown name gives the default font rather than null, and "Arial Bold" leads to the same
  // file as the DejaVu bold.
  ASSERT_TRUE(regular && bold && alsoBold && unknown);
  EXPECT_NE(regular->file(), bold->file());
  EXPECT_EQ(bold->file(), alsoBold->file());
  EXPECT_EQ(unknown->file(), regular->file());
}

TEST(TextLayout, GlyphsStayInsideTheBoxAtEveryAlignment) {
  Font& f = defaultFont();
  const Rect box{10, 20, 240, 90};
  std::map<int, Rect> bounds;
  // The anchor value is row * 3 + column, rows running upper, middle, lower: 2 is upper right, 4
  // the centre, 6 lower left.
  for (int a = 0; a < 9; ++a) {
    SCOPED_TRACE(a);
    TextLayout l = layoutText(f, "Cash: 1200", 20, box, static_cast<TextAnchor>(a));
    ASSERT_FALSE(l.glyphs.empty());
    for (const PlacedGlyph& g : l.glyphs) EXPECT_TRUE(inside(g.quad, box, 1)) << g.quad.x << "," << g.quad.y;
    bounds[a] = l.bounds;
  }
  // Left, centre and right; upper, middle and lower.
  EXPECT_NEAR(bounds[0].x, box.x, 3);
  EXPECT_NEAR(bounds[2].x + bounds[2].width, box.x + box.width, 3);
  EXPECT_NEAR(bounds[1].center().x, box.center().x, 2);
  // y grows upwards, so the upper row has the largest y.
  EXPECT_GT(bounds[0].y, bounds[3].y + 20);
  EXPECT_GT(bounds[3].y, bounds[6].y + 20);
  EXPECT_NEAR(bounds[4].center().y, box.center().y, 4);
  EXPECT_NEAR(bounds[6].y, box.y, 6);  // the descent sits on the bottom edge
}

TEST(TextLayout, LongTextWrapsAtSpacesAndLinesThatDoNotFitAreDropped) {
  Font& f = defaultFont();
  const float px = 20;
  float two = measureText(f, "one two", px), three = measureText(f, "one two three", px);
  ASSERT_LT(two, three);
  // Baked at the same size as px, so its metrics apply to the layout unscaled.
  const FontAtlas& a = f.atlas(20);
  float lineHeight = a.ascent - a.descent + a.lineGap;
  float glyphHeight = a.ascent - a.descent;
  // The width lies halfway between "one two" and "one two three", so the first line must break
  // before "three" whatever the font's widths. The first line needs glyphHeight and each further
  // one adds lineHeight; the 2 spare pixels are too few for a third, so "five six" is dropped.
  Rect box{0, 0, (two + three) / 2, glyphHeight + lineHeight + 2};  // room for two lines
  TextLayout l = layoutText(f, "one two three four five six", px, box, TextAnchor::UpperLeft);
  EXPECT_EQ(l.lines, (std::vector<std::string>{"one two", "three four"}));
  for (const PlacedGlyph& g : l.glyphs) EXPECT_TRUE(inside(g.quad, box, 1));
  // Taller: every word shows; newlines break as well.
  box.height = 500;
  l = layoutText(f, "one two three four five six", px, box, TextAnchor::UpperLeft);
  // The third line is the "five six" that the shorter box dropped.
  EXPECT_EQ(l.lines.size(), 3u);
  l = layoutText(f, "a\nb", px, box, TextAnchor::UpperLeft);
  EXPECT_EQ(l.lines, (std::vector<std::string>{"a", "b"}));
  // Without wrapping it is one line, wider than the box.
  l = layoutText(f, "one two three four five six", px, box, TextAnchor::UpperLeft, 1, false);
  EXPECT_EQ(l.lines.size(), 1u);
  EXPECT_GT(l.bounds.width, box.width);
  // A box too short for even one line still shows the first.
  l = layoutText(f, "one two three four", px, Rect{0, 0, 1000, 5}, TextAnchor::UpperLeft);
  // At 1000 wide nothing needs to wrap, so only the height of 5, far below the 20 pixel text,
  // could have removed the line.
  EXPECT_EQ(l.lines, (std::vector<std::string>{"one two three four"}));
}

TEST(TextLayout, LineSpacingAndSizeScaleTheLayout) {
  Font& f = defaultFont();
  Rect box{0, 0, 400, 400};
  TextLayout small = layoutText(f, "H", 20, box, TextAnchor::LowerLeft);
  TextLayout big = layoutText(f, "H", 40, box, TextAnchor::LowerLeft);
  ASSERT_EQ(small.glyphs.size(), 1u);
  ASSERT_EQ(big.glyphs.size(), 1u);
  EXPECT_NEAR(big.glyphs[0].quad.height / small.glyphs[0].quad.height, 2, 0.15f);
  // A size between baked ones scales the nearest atlas.
  TextLayout odd = layoutText(f, "H", 20.4f, box, TextAnchor::LowerLeft);
  // 20.4 / 20 = 1.02, so the quad should be the 20 pixel one enlarged by that factor.
  EXPECT_NEAR(odd.glyphs[0].quad.height, small.glyphs[0].quad.height * 1.02f, 0.5f);
  TextLayout single = layoutText(f, "H\nH", 20, box, TextAnchor::UpperLeft, 1);
  TextLayout doubled = layoutText(f, "H\nH", 20, box, TextAnchor::UpperLeft, 2);
  // Glyph 0 is on the upper line, so the gap is positive. Both glyphs are an H, so their offsets
  // from the baseline cancel and the line distance remains.
  float gap1 = single.glyphs[0].quad.y - single.glyphs[1].quad.y;
  float gap2 = doubled.glyphs[0].quad.y - doubled.glyphs[1].quad.y;
  EXPECT_NEAR(gap2, gap1 * 2, 1.5f);
  EXPECT_TRUE(layoutText(f, "", 20, box, TextAnchor::UpperLeft).glyphs.empty());
  // Size 0 places nothing, even though atlas(0) is clamped to 4 pixels.
  EXPECT_TRUE(layoutText(f, "H", 0, box, TextAnchor::UpperLeft).glyphs.empty());
}

}  // namespace
}  // namespace aero::test
