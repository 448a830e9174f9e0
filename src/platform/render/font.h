#pragma once
// Fonts and text layout: TrueType fonts (DejaVu Sans from fonts-dejavu-core by default, or
// assets/fonts/NAME.ttf) rasterised by stb_truetype into one glyph atlas per pixel size, and the
// layout of a label inside its rectangle (word wrap, alignment, lines that do not fit dropped).
// CPU only: the renderer uploads the atlases.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace aero {

// A glyph's quad relative to the pen on the baseline, pixels, y up; uv in the atlas.
struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) at (x0, y0)
  float advance = 0;
};

// Glyph coverage (one byte per texel) for one pixel size; row 0 is the bottom row.
struct FontAtlas {
  int pixelSize = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
  std::unordered_map<std::uint32_t, Glyph> glyphs;
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  std::uint64_t id = 0;                         // unique per atlas, for the GL cache

  // The glyph of a code point, or of '?' when the font lacks it.
  const Glyph* glyph(std::uint32_t codepoint) const;
};

class Font {
 public:
  // The font of that name; "" is the default. Names containing "Bold" or "Mono" pick those
  // DejaVu faces; an unknown name falls back to the default. nullptr (logged once) when no
  // font file can be read.
  static Font* get(const std::string& name = "");

  ~Font();
  const std::string& file() const { return file_; }
  // The atlas for a whole pixel size (clamped to 4..128), baked on first use.
  const FontAtlas& atlas(int pixelSize);
  // Extra advance between two code points at that pixel size (usually negative or 0).
  float kerning(std::uint32_t a, std::uint32_t b, float pixelSize) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
  std::unordered_map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

struct PlacedGlyph {
  Rect quad;          // pixels, origin bottom-left
  Vec2 uv0, uv1;      // at the quad's (min x, min y) and (max x, max y)
};

struct TextLayout {
  const FontAtlas* atlas = nullptr;
  std::vector<PlacedGlyph> glyphs;
  std::vector<std::string> lines;  // the lines kept, after wrapping and truncation
  Rect bounds;                     // the union of the glyph quads
};

// Lays `text` out at `pixelSize` inside `box` (pixels). With `wrap`, lines break at spaces to
// stay within the box's width. Lines that do not fit the box's height are dropped, except the
// first, which always shows.
TextLayout layoutText(Font& font, const std::string& text, float pixelSize, const Rect& box, TextAnchor anchor,
                      float lineSpacing = 1, bool wrap = true);
// The width of one line of text in pixels.
float measureText(Font& font, const std::string& text, float pixelSize);

}  // namespace aero
