/*
 * Loads TrueType fonts, bakes their glyphs into one coverage sheet per pixel size, and turns
 * strings into positioned, textured quads. Font::get finds and keeps a font by name, and atlas()
 * bakes a sheet the first time a size is wanted. layoutText decodes the text, wraps each
 * paragraph, drops the lines that do not fit, then walks a pen along the rest to place quads.
 * measureText shares its size choice and runWidth, so both agree on widths. Nothing here erases a
 * cached font or atlas, and the layouts' atlas pointers rely on that.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/assets.h"
#include "platform/core/log.h"

// The one place the rasteriser is compiled; static so no other module's copy can clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace aero {

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// The code points baked into every atlas.
struct Range {
  std::uint32_t first;
  int count;
};
// A code point outside these ranges is drawn as '?', which the first range supplies. That includes
// U+FFFD, so malformed UTF-8 shows as question marks.
constexpr Range kRanges[] = {
    {32, 95},      // ASCII
    {160, 96},     // Latin-1
    {0x2010, 24},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},   // euro
    {0x2190, 4},   // arrows
    {0x2605, 2},   // stars
    {0x2713, 2},   // check marks
};

// Counts from 1, so 0, the default in FontAtlas, never names a baked atlas.
std::uint64_t nextAtlasId() {
  static std::uint64_t id = 0;
  return ++id;
}

bool containsNoCase(const std::string& s, const std::string& what) {
  auto it = std::search(s.begin(), s.end(), what.begin(), what.end(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
  return it != s.end();
}

// Looks for an exact file in the game's fonts, then in the DejaVu folder, and last picks a DejaVu
// face by keyword. A name with ".." or a leading slash skips the file lookups, which keeps them
// inside the two folders. "mono" is tested before "bold", so "Code Bold Mono" gets the bold mono
// face. The last step does not check that the file exists; Font::get learns that by reading it.
std::filesystem::path fontFile(const std::string& name) {
  std::error_code ec;
  if (!name.empty() && name.find("..") == std::string::npos && name.front() != '/') {
    auto own = dataDir() / "assets" / "fonts" / (name + ".ttf");
    if (std::filesystem::is_regular_file(own, ec)) return own;
    auto dejavu = std::filesystem::path(kDejaVuDir) / (name + ".ttf");
    if (std::filesystem::is_regular_file(dejavu, ec)) return dejavu;
  }
  if (containsNoCase(name, "mono")) return std::string(kDejaVuDir) + (containsNoCase(name, "bold") ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf");
  if (containsNoCase(name, "bold")) return std::string(kDejaVuDir) + "DejaVuSans-Bold.ttf";
  return std::string(kDejaVuDir) + "DejaVuSans.ttf";
}

}  // namespace

// `info` keeps a pointer into `data`, so the bytes must stay unchanged and live as long as it
// does.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// Defined here because the unique_ptr to Impl needs the complete type to delete it.
Font::~Font() = default;

Font* Font::get(const std::string& name) {
  static auto* fonts = new std::map<std::string, std::unique_ptr<Font>>();  // lives to the end
  // Failures are cached too: a stored null is returned without trying the disk again. The key is
  // the name asked for, so two names that lead to the same file make two fonts.
  if (auto it = fonts->find(name); it != fonts->end()) return it->second.get();
  std::filesystem::path path = fontFile(name);
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto font = std::unique_ptr<Font>(new Font());
  font->impl_ = std::make_unique<Impl>();
  font->impl_->data = std::move(data);
  font->file_ = path.string();
  const unsigned char* bytes = font->impl_->data.data();
  // The empty test must come first, since stb reads the header bytes without knowing their length.
  if (font->impl_->data.empty() || !stbtt_InitFont(&font->impl_->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
    logErrorOnce("font \"" + name + "\": " + path.string() + " could not be read (is fonts-dejavu-core installed?)");
    (*fonts)[name] = nullptr;
    return nullptr;
  }
  Font* out = font.get();
  (*fonts)[name] = std::move(font);
  return out;
}

// Null when the font has no '?' either, so callers must check.
const Glyph* FontAtlas::glyph(std::uint32_t codepoint) const {
  if (auto it = glyphs.find(codepoint); it != glyphs.end()) return &it->second;
  if (auto it = glyphs.find('?'); it != glyphs.end()) return &it->second;
  return nullptr;
}

// Atlases are held by unique_ptr, so the reference returned stays valid when later sizes make the
// map rehash.
const FontAtlas& Font::atlas(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 128);
  if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return *it->second;
  auto atlas = std::make_unique<FontAtlas>();
  atlas->pixelSize = pixelSize;
  atlas->id = nextAtlasId();
  const stbtt_fontinfo& info = impl_->info;
  const float size = static_cast<float>(pixelSize);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  atlas->ascent = asc * scale;
  atlas->descent = desc * scale;
  atlas->lineGap = gap * scale;

  constexpr int kRangeCount = sizeof(kRanges) / sizeof(kRanges[0]);
  std::vector<std::vector<stbtt_packedchar>> packed(kRangeCount);
  std::vector<stbtt_pack_range> ranges(kRangeCount);
  for (int i = 0; i < kRangeCount; ++i) {
    packed[i].resize(static_cast<std::size_t>(kRanges[i].count));
    // STBTT_POINT_SIZE makes the packer scale by the em square, as `scale` above does. A plain
    // size would mean the ascent-to-descent height, and the glyphs would not match the metrics.
    ranges[i].font_size = STBTT_POINT_SIZE(size);
    ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
    ranges[i].array_of_unicode_codepoints = nullptr;
    ranges[i].num_chars = kRanges[i].count;
    ranges[i].chardata_for_range = packed[i].data();
  }
  // Grow the sheet until every glyph fits.
  int w = 128, h = 128;
  std::vector<std::uint8_t> pixels;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Each try starts on a cleared sheet: 128x128, then 256x128, then 256x256 and so on, doubling
    // the width whenever it is not the larger side.
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_pack_context pc;
    // The padding of 1 keeps a texel between glyphs, so linear filtering does not pick up a
    // neighbour's edge.
    bool ok = stbtt_PackBegin(&pc, pixels.data(), w, h, 0, 1, nullptr) != 0;
    if (ok) {
      stbtt_PackSetOversampling(&pc, 1, 1);
      ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, ranges.data(), kRangeCount) != 0;
      stbtt_PackEnd(&pc);
    }
    if (ok) break;
    (w <= h ? w : h) *= 2;
  }
  // stb rows run top to bottom; ours bottom to top.
  atlas->width = w;
  atlas->height = h;
  atlas->alpha.resize(pixels.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>(h - 1 - y) * w], w, &atlas->alpha[static_cast<std::size_t>(y) * w]);
  for (int i = 0; i < kRangeCount; ++i)
    for (int k = 0; k < kRanges[i].count; ++k) {
      const stbtt_packedchar& pcd = packed[i][static_cast<std::size_t>(k)];
      Glyph g;
      g.x0 = pcd.xoff;
      g.x1 = pcd.xoff2;
      // With yoff -10 and yoff2 2, the glyph runs from y0 = -2 to y1 = 10.
      g.y0 = -pcd.yoff2;  // stb's y grows downwards from the baseline
      g.y1 = -pcd.yoff;
      g.u0 = static_cast<float>(pcd.x0) / w;
      g.u1 = static_cast<float>(pcd.x1) / w;
      // The sheet was flipped, so v is too: on a sheet 128 high, stb rows 32 to 48 become v0 =
      // 0.625 and v1 = 0.75.
      g.v0 = 1.0f - static_cast<float>(pcd.y1) / h;
      g.v1 = 1.0f - static_cast<float>(pcd.y0) / h;
      g.advance = pcd.xadvance;
      std::uint32_t cp = kRanges[i].first + static_cast<std::uint32_t>(k);
      // A code point the font lacks has glyph index 0 and is left out, so that glyph() falls back
      // to '?'. The space is kept regardless, or gaps could turn into question marks.
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0 || cp == ' ') atlas->glyphs[cp] = g;
    }
  const FontAtlas& out = *atlas;
  atlases_[pixelSize] = std::move(atlas);
  return out;
}

// Works at the size asked for, not the baked one, so callers must not multiply the result by their
// atlas scale.
float Font::kerning(std::uint32_t a, std::uint32_t b, float pixelSize) const {
  const stbtt_fontinfo& info = impl_->info;
  float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelSize);
  return stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b)) * scale;
}

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    // The lead byte's high bits give the number of bytes to follow: 0xC3 >> 5 is 6, so one. A
    // stray continuation byte such as 0x82 gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // For C3 A9, 3 shifted by 6 and joined with 0x29 gives 0xE9.
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a good character after a broken sequence survives: E2 82 41
      // gives U+FFFD, U+FFFD, 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct Line {
  std::vector<std::uint32_t> cps;
  float width = 0;
};

// Must advance just as the pen in layoutText does, or centred and right-aligned lines would sit
// off their place. Advances come from the baked size and need `scale`; kerning is already at `px`.
float runWidth(Font& font, const FontAtlas& atlas, const std::vector<std::uint32_t>& cps, float scale, float px) {
  float w = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (const Glyph* g = atlas.glyph(cps[i])) w += g->advance * scale;
    if (i + 1 < cps.size()) w += font.kerning(cps[i], cps[i + 1], px);
  }
  return w;
}

// U+20AC, for instance, becomes E2 82 AC.
std::string encodeUtf8(const std::vector<std::uint32_t>& cps) {
  std::string out;
  for (std::uint32_t c : cps) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Breaks a paragraph at spaces so each line fits `maxWidth` (a word longer than that stands
// alone on its line).
void wrapParagraph(Font& font, const FontAtlas& atlas, const std::vector<std::uint32_t>& para, float scale, float px,
                   float maxWidth, bool wrap, std::vector<Line>& out) {
  if (!wrap) {
    out.push_back({para, runWidth(font, atlas, para, scale, px)});
    return;
  }
  Line line;
  std::size_t i = 0;
  // The <= lets an empty paragraph go round once and push an empty line, so blank lines keep their
  // height. Spaces at the start of a paragraph are dropped, as a space is added only after
  // existing text.
  while (i <= para.size()) {
    std::size_t j = i;
    while (j < para.size() && para[j] != ' ') ++j;
    std::vector<std::uint32_t> word(para.begin() + static_cast<long>(i), para.begin() + static_cast<long>(j));
    std::vector<std::uint32_t> candidate = line.cps;
    if (!candidate.empty()) candidate.push_back(' ');
    candidate.insert(candidate.end(), word.begin(), word.end());
    // Measures the whole candidate again, so the kerning around the joining space counts.
    float w = runWidth(font, atlas, candidate, scale, px);
    if (w > maxWidth + 0.01f && !line.cps.empty()) {
      out.push_back(line);
      line.cps = word;
      line.width = runWidth(font, atlas, word, scale, px);
    } else {
      line.cps = std::move(candidate);
      line.width = w;
    }
    if (j >= para.size()) break;
    i = j + 1;
  }
  out.push_back(line);
}

}  // namespace

TextLayout layoutText(Font& font, const std::string& text, float pixelSize, const Rect& box, TextAnchor anchor,
                      float lineSpacing, bool wrap) {
  TextLayout out;
  // Written as a negation so that NaN is refused too. The result then has a null atlas.
  if (!(pixelSize > 0) || text.empty()) return out;
  const int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 128);
  const FontAtlas& atlas = font.atlas(baked);
  out.atlas = &atlas;
  // Glyphs are baked at a whole size and stretched to the real one: 12.6 uses the 13 pixel sheet
  // at about 0.97, and 200 uses the 128 sheet at 1.5625.
  const float scale = pixelSize / static_cast<float>(baked);
  const float ascent = atlas.ascent * scale, descent = atlas.descent * scale;
  const float lineHeight = (ascent - descent + atlas.lineGap * scale) * lineSpacing;

  std::vector<Line> lines;
  std::vector<std::uint32_t> para;
  for (std::uint32_t cp : decodeUtf8(text)) {
    // Dropped so that a CR LF pair makes one line break.
    if (cp == '\r') continue;
    if (cp == '\n') {
      wrapParagraph(font, atlas, para, scale, pixelSize, box.width, wrap, lines);
      para.clear();
    } else {
      para.push_back(cp == '\t' ? ' ' : cp);
    }
  }
  // The last paragraph has no newline to close it. This call also guarantees at least one line,
  // which the block height below needs.
  wrapParagraph(font, atlas, para, scale, pixelSize, box.width, wrap, lines);

  // Truncate: keep the lines whose full height fits (the first always).
  std::size_t keep = 1;
  const float glyphHeight = ascent - descent;
  if (lineHeight > 0)
    while (keep < lines.size() && glyphHeight + lineHeight * static_cast<float>(keep) <= box.height + 0.5f) ++keep;
  lines.resize(std::min(lines.size(), keep));

  // The anchor counts along rows of three: 5 is row 1, column 2, the middle right.
  const int row = static_cast<int>(anchor) / 3, col = static_cast<int>(anchor) % 3;  // row 0 upper
  const float block = glyphHeight + lineHeight * static_cast<float>(lines.size() - 1);
  // For a box at y 10, 100 high, with a block of 40, the top is 110, 80 or 50 for upper, middle
  // and lower.
  float top = row == 0 ? box.y + box.height : row == 1 ? box.y + (box.height + block) / 2 : box.y + block;
  float baseline = std::round(top - ascent);

  bool first = true;
  for (const Line& line : lines) {
    out.lines.push_back(encodeUtf8(line.cps));
    float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - line.width) / 2 : box.x + box.width - line.width;
    // Each line starts on a whole pixel, and the baseline and its step are rounded as well, which
    // keeps text sharp.
    x = std::round(x);
    for (std::size_t i = 0; i < line.cps.size(); ++i) {
      const Glyph* g = atlas.glyph(line.cps[i]);
      if (!g) continue;
      // Glyphs without ink, such as the space, move the pen but get no quad, so `glyphs` can be
      // shorter than the text.
      if (g->x1 > g->x0 && g->y1 > g->y0) {
        PlacedGlyph pg;
        pg.quad = Rect::fromMinMax({x + g->x0 * scale, baseline + g->y0 * scale}, {x + g->x1 * scale, baseline + g->y1 * scale});
        pg.uv0 = {g->u0, g->v0};
        pg.uv1 = {g->u1, g->v1};
        if (first) {
          out.bounds = pg.quad;
          first = false;
        } else {
          out.bounds = Rect::fromMinMax(glm::min(out.bounds.min(), pg.quad.min()), glm::max(out.bounds.max(), pg.quad.max()));
        }
        out.glyphs.push_back(pg);
      }
      x += g->advance * scale;
      if (i + 1 < line.cps.size()) x += font.kerning(line.cps[i], line.cps[i + 1], pixelSize);
    }
    baseline -= std::round(lineHeight);
  }
  return out;
}

// Does not split lines: a newline has no baked glyph and is measured as '?'.
float measureText(Font& font, const std::string& text, float pixelSize) {
  if (!(pixelSize > 0)) return 0;
  const int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 128);
  const FontAtlas& atlas = font.atlas(baked);
  return runWidth(font, atlas, decodeUtf8(text), pixelSize / static_cast<float>(baked), pixelSize);
}

}  // namespace aero
