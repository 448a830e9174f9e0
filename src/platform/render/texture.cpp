/*
 * Makes textures on demand and keeps them in one process-wide cache by name. A lookup tries the
 * cache, then the set of known misses, then the table of drawing functions, then image files, and
 * records the outcome so the work is done once. The drawing functions paint on a float canvas,
 * mostly through signed distances, and convert it to bytes at the end. Textures added at run time
 * go into the same cache and replace pixels in place. Sprite names resolve on top of this to
 * either a colour or a texture, and mipmap building is independent of the cache.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/core/assets.h"
#include "platform/core/image_file.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

namespace aero {

// Lets add() raise the private version without a public setter, so a holder of the pointer can
// tell that the pixels changed.
struct TextureAccess {
  static void bump(Texture& t) { ++t.version_; }
};

namespace {

// ---- drawing helpers: shapes by signed distance, anti-aliased over about one pixel ------------

struct Canvas {
  int w, h;
  std::vector<float> px;  // RGBA floats, rows bottom to top
  // Starts as transparent black. The width is widened to size_t first so that the product is not
  // computed in int.
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0) {}

  // Paints `c` where the shape is, `d(x, y)` its signed distance in pixels (negative inside).
  void fill(const std::function<float(float, float)>& d, const Color& c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Sampled at the pixel's centre: a distance of -0.5 or less covers fully, 0 covers half,
        // 0.5 or more not at all.
        float cover = math::clamp01(0.5f - d(x + 0.5f, y + 0.5f));
        if (cover <= 0) continue;
        blend(x, y, c, cover);
      }
  }
  // Overwrites every pixel, alpha included, where fill() blends over what is there. A picture that
  // uses both must therefore shade first, as card() does.
  void shade(const std::function<Color(float, float)>& f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = f(x + 0.5f, y + 0.5f);
        float* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  }
  // Source-over with straight alpha: colours are weighted by alpha, then divided by the resulting
  // alpha. White at half cover on an empty pixel gives alpha 0.5 and still colour 1, so edges do
  // not darken. The coordinates are not checked.
  void blend(int x, int y, const Color& c, float cover) {
    float* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    float a = c.a * cover;
    float outA = a + p[3] * (1 - a);
    for (int i = 0; i < 3; ++i) {
      float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
      p[i] = outA > 0 ? (src * a + p[i] * p[3] * (1 - a)) / outA : 0;
    }
    p[3] = outA;
  }
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out(px.size());
    for (std::size_t i = 0; i < px.size(); ++i)
      out[i] = static_cast<std::uint8_t>(std::lround(math::clamp01(px[i]) * 255));
    return out;
  }
};

float circleD(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// The half sizes hw and hh include the rounded corners, and r must not exceed them. With
// rounded()'s values, the point (0, 16) has qx = 16 - 16 + 12 = 12 and qy = -4, which gives 12 + 0
// - 12 = 0, exactly on the edge.
float roundBoxD(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The ends a and b must differ, since t divides by their squared distance. Clamping t gives the
// line round ends.
float segmentD(float x, float y, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 p{x, y}, pa = p - a, ba = b - a;
  float t = math::clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * t) - halfWidth;
}

// Signed distance to a simple polygon (any winding).
float polygonD(float x, float y, const std::vector<Vec2>& v) {
  Vec2 p{x, y};
  // Holds the squared distance through the loop, so one square root at the end is enough. The
  // polygon needs at least one point for v[0].
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * math::clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    // An edge that crosses the horizontal ray on one side of the point flips the sign. An odd
    // number of crossings means inside, leaving s at -1.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Unsigned arithmetic makes the overflow well defined. The low 24 bits divided by 2^24 fit a float
// exactly, so the result is at least 0 and below 1.
float hashf(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Value noise that tiles every `period` cells.
float tiledNoise(float x, float y, int period, int seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // The smoothed weights have zero slope at 0 and 1, which hides creases along the cell borders.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // The double modulo wraps negative cells too: with period 4, column -1 becomes 3 and column 4
  // becomes 0.
  auto h = [&](int a, int b) { return hashf(((a % period) + period) % period, ((b % period) + period) % period, seed); };
  float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Four octaves, each at twice the frequency and half the weight of the one before. The period
// doubles with the frequency, so the sum still tiles when u and v run from 0 to 1. Dividing by the
// total weight, 0.9375, brings it back to the 0 to 1 range.
float fbm(float u, float v, int basePeriod, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0, p = basePeriod; o < 4; ++o, p *= 2, amp *= 0.5f) {
    sum += amp * tiledNoise(u * p, v * p, p, seed + o);
    norm += amp;
  }
  return sum / norm;
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color hex(std::uint32_t v, float a = 1) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

const Color kWhite{1, 1, 1, 1};

// What a drawing function hands to findAsset(), which copies it into a Texture. Here repeat starts
// false, unlike in Texture, so patterns that wrap must ask for it.
struct Generated {
  int w, h;
  std::vector<std::uint8_t> rgba;
  bool repeat = false;
  Vec4 border{0, 0, 0, 0};
};

Generated make(const Canvas& c, bool repeat = false, Vec4 border = {0, 0, 0, 0}) {
  return {c.w, c.h, c.bytes(), repeat, border};
}

// ---- the generated textures ---------------------------------------------------------------------

Generated white() {
  Canvas c(4, 4);
  c.shade([](float, float) { return kWhite; });
  return make(c, true);
}

Generated checker() {
  Canvas c(64, 64);
  // Squares of 8 pixels give 8 per side, an even number, so the pattern continues across the seam
  // when repeated.
  c.shade([](float x, float y) {
    bool odd = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2;
    return odd ? hex(0x9e9e9e) : hex(0xe0e0e0);
  });
  return make(c, true);
}

Generated circle() {
  Canvas c(64, 64);
  // Radius 31 in a half width of 32 leaves a pixel free for the smoothed edge.
  c.fill([](float x, float y) { return circleD(x, y, 32, 32, 31); }, kWhite);
  return make(c);
}

Generated soft() {
  Canvas c(64, 64);
  c.shade([](float x, float y) {
    float r = math::clamp01(std::hypot(x - 32, y - 32) / 32);
    // The squared falloff reaches 0 at the rim with no slope, so no visible edge remains.
    float a = (1 - r * r);
    return Color{1, 1, 1, a * a};
  });
  return make(c);
}

Generated ring() {
  Canvas c(64, 64);
  // The absolute distance to a circle, less 5, is a band 10 pixels wide: radii 21 to 31.
  c.fill([](float x, float y) { return std::abs(circleD(x, y, 32, 32, 26)) - 5; }, kWhite);
  return make(c);
}

Generated rounded() {
  Canvas c(32, 32);
  c.fill([](float x, float y) { return roundBoxD(x, y, 16, 16, 16, 16, 12); }, kWhite);
  // The border equals the corner radius, so stretching affects only the straight parts.
  return make(c, false, {12, 12, 12, 12});
}

Generated panel() {
  Canvas c(64, 64);
  c.fill([](float x, float y) { return roundBoxD(x, y, 32, 32, 32, 32, 16); }, hex(0xdcdcdc));
  // Inset by 3 pixels with the radius also 3 smaller, which keeps the grey rim evenly wide round
  // the corners.
  c.fill([](float x, float y) { return roundBoxD(x, y, 32, 32, 29, 29, 13); }, kWhite);
  return make(c, false, {20, 20, 20, 20});
}

Generated button() {
  Canvas c(64, 64);
  // A light top and a darker lip at the bottom, so a tinted button reads as raised.
  c.fill([](float x, float y) { return roundBoxD(x, y, 32, 32, 32, 32, 14); }, hex(0xb0b0b0));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The face spans y 5 to 63 over a base of 0 to 64. Rows run bottom to top, so the uncovered
      // 5 pixels form the lower lip. The loop is written out because fill() takes a single colour
      // and this one varies with y.
      float d = roundBoxD(x + 0.5f, y + 0.5f, 32, 34, 31, 29, 13);
      float cover = math::clamp01(0.5f - d);
      if (cover > 0) c.blend(x, y, mix(hex(0xe6e6e6), kWhite, y / 63.0f), cover);
    }
  return make(c, false, {18, 18, 18, 18});
}

// A rounded card over a soft shadow that falls a little below it: the themed menu panels. The
// shadow lives inside the sprite's border, so a card fills its rectangle less its shadow margin.
Generated card() {
  Canvas c(96, 96);
  c.shade([](float x, float y) {
    float d = roundBoxD(x, y, 48, 44, 34, 37, 16);
    // Full strength from 2 pixels inside the shadow's box, fading to nothing 7 pixels outside it;
    // squaring softens the tail.
    float a = 1 - math::clamp01((d + 2) / 9);
    return Color{0, 0, 0, 0.4f * a * a};
  });
  c.fill([](float x, float y) { return roundBoxD(x, y, 48, 49, 38, 38, 16); }, kWhite);
  return make(c, false, {30, 30, 30, 30});
}

// A rounded outline: a highlight ring around a button.
Generated frame() {
  Canvas c(48, 48);
  // The stroke reaches 21 + 2.5 = 23.5 pixels from the centre, just inside the 24 available.
  c.fill([](float x, float y) { return std::abs(roundBoxD(x, y, 24, 24, 21, 21, 14)) - 2.5f; }, kWhite);
  return make(c, false, {18, 18, 18, 18});
}

Generated coin() {
  Canvas c(64, 64);
  // The dark disc ends at y 1 and the gold one at y 5, so a dark edge shows below the coin. Later
  // fills cover earlier ones, so the order matters.
  c.fill([](float x, float y) { return circleD(x, y, 32, 30, 29); }, hex(0xb07a12));
  c.fill([](float x, float y) { return circleD(x, y, 32, 33, 28); }, hex(0xf2b33d));
  c.fill([](float x, float y) { return std::abs(circleD(x, y, 32, 33, 20)) - 2; }, hex(0xffe27a));
  // A bold bar in the middle stands for the face value.
  c.fill([](float x, float y) { return roundBoxD(x, y, 32, 33, 4, 12, 2); }, hex(0xc98a1e));
  return make(c);
}

// The five-pointed star of the "star" sprites, in a 64x64 canvas.
std::vector<Vec2> starPoints() {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps 36 degrees, alternating outer tips (30) with inner notches
    // (12.5).
    float a = math::kPi / 2 + i * math::kPi / 5;
    float r = i % 2 ? 12.5f : 30;
    pts.push_back({32 + std::cos(a) * r, 31 + std::sin(a) * r});
  }
  return pts;
}

Generated starEmpty() {
  Canvas c(64, 64);
  const std::vector<Vec2> pts = starPoints();
  // Covers distances from -5 to 0, so the outline lies wholly inside the shape and shares its
  // outer contour with star().
  c.fill([&](float x, float y) { return std::abs(polygonD(x, y, pts) + 2.5f) - 2.5f; }, kWhite);
  return make(c);
}

// A luggage-style price tag pointing left, with its string hole.
Generated tag() {
  Canvas c(64, 64);
  std::vector<Vec2> body = {{4, 32}, {20, 52}, {60, 52}, {60, 12}, {20, 12}};
  // Subtracting 2 grows the polygon by 2 pixels and rounds its corners.
  c.fill([&](float x, float y) { return polygonD(x, y, body) - 2; }, kWhite);
  // The hole is painted dark grey because blending can only add cover, not remove it.
  c.fill([](float x, float y) { return circleD(x, y, 19, 32, 5); }, Color{0.2f, 0.2f, 0.2f, 1});
  return make(c);
}

Generated knob() {
  Canvas c(128, 128);
  c.fill([](float x, float y) { return circleD(x, y, 64, 64, 62); }, Color{1, 1, 1, 0.35f});
  c.fill([](float x, float y) { return std::abs(circleD(x, y, 64, 64, 58)) - 3; }, Color{1, 1, 1, 0.9f});
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float cover = math::clamp01(0.5f - circleD(x + 0.5f, y + 0.5f, 64, 64, 34));
      if (cover <= 0) continue;
      // Lit from the upper left: 0.75 at the centre, 1 at 24 pixels left and up, 0.5 at the
      // opposite point.
      float light = math::clamp01(0.75f + 0.25f * ((y - 64) - (x - 64)) / 48.0f);
      c.blend(x, y, Color{light, light, light, 1}, cover);
    }
  return make(c);
}

Generated star() {
  Canvas c(64, 64);
  const std::vector<Vec2> pts = starPoints();
  c.fill([&](float x, float y) { return polygonD(x, y, pts); }, kWhite);
  return make(c);
}

Generated arrow() {
  Canvas c(64, 64);
  std::vector<Vec2> pts = {{32, 60}, {58, 32}, {42, 32}, {42, 4}, {22, 4}, {22, 32}, {6, 32}};
  c.fill([&](float x, float y) { return polygonD(x, y, pts); }, kWhite);
  return make(c);
}

Generated lock() {
  Canvas c(64, 64);
  // A rounded loop from which the body drawn next hides the lower part, leaving the arch.
  c.fill([](float x, float y) { return std::abs(roundBoxD(x, y, 32, 40, 13, 16, 13)) - 4; }, kWhite);
  c.fill([](float x, float y) { return roundBoxD(x, y, 32, 20, 22, 16, 4); }, kWhite);
  c.fill([](float x, float y) { return circleD(x, y, 32, 22, 4); }, Color{0.3f, 0.3f, 0.3f, 1});
  return make(c);
}

Generated check() {
  Canvas c(64, 64);
  c.fill([](float x, float y) {
    // The minimum of two distances is their union. Painting it in one fill keeps the smoothed
    // edges from being blended twice at the joint.
    return std::min(segmentD(x, y, {10, 34}, {26, 16}, 5), segmentD(x, y, {26, 16}, {54, 50}, 5));
  }, kWhite);
  return make(c);
}

Generated cross() {
  Canvas c(64, 64);
  c.fill([](float x, float y) {
    return std::min(segmentD(x, y, {14, 14}, {50, 50}, 5), segmentD(x, y, {14, 50}, {50, 14}, 5));
  }, kWhite);
  return make(c);
}

Generated gradient() {
  Canvas c(4, 64);
  c.shade([](float, float y) { return mix(hex(0x9a9a9a), kWhite, y / 64); });
  return make(c);
}

Generated stripes() {
  Canvas c(64, 64);
  c.shade([](float x, float y) {
    // Bands of 16 pixels repeat every 32, which divides the 64-pixel canvas, so the stripes meet
    // at the seam.
    bool dark = static_cast<int>(std::floor((x + y) / 16)) % 2;
    return dark ? hex(0x202020) : hex(0xf5c518);
  });
  return make(c, true);
}

Generated plane() {
  // A top view of an aircraft, nose up: icons, the ads, the hangar cards.
  Canvas c(128, 128);
  std::vector<Vec2> body = {{64, 124}, {71, 110}, {71, 80}, {122, 62}, {122, 52}, {71, 58}, {69, 26},
                            {88, 14},  {88, 6},   {64, 12}, {40, 6},   {40, 14},  {59, 26}, {57, 58},
                            {6, 52},   {6, 62},   {57, 80}, {57, 110}};
  c.fill([&](float x, float y) { return polygonD(x, y, body); }, kWhite);
  return make(c);
}

Generated water() {
  Canvas c(128, 128);
  c.shade([](float x, float y) {
    float u = x / 128, v = y / 128;
    float n = fbm(u, v, 4, 11);
    // Six whole cycles fit the height and the noise tiles by itself, so the bent waves wrap
    // without a break.
    float wave = 0.5f + 0.5f * std::sin((v * 6 + n * 1.5f) * 2 * math::kPi);
    return mix(hex(0x1f5f8f), hex(0x4f9fcf), 0.35f * n + 0.3f * wave * wave);
  });
  return make(c, true);
}

Generated grass() {
  Canvas c(128, 128);
  c.shade([](float x, float y) { return mix(hex(0x4c7a2e), hex(0x79a84a), fbm(x / 128, y / 128, 8, 23)); });
  return make(c, true);
}

Generated asphalt() {
  Canvas c(128, 128);
  c.shade([](float x, float y) {
    // The per-pixel hash adds fine grain to the smooth noise. The weights sum to 1, keeping n
    // within the mix range.
    float n = 0.6f * fbm(x / 128, y / 128, 16, 37) + 0.4f * hashf(static_cast<int>(x), static_cast<int>(y), 5);
    return mix(hex(0x2f3134), hex(0x55585c), n);
  });
  return make(c, true);
}

Generated clouds() {
  Canvas c(256, 128);
  c.shade([](float x, float y) {
    float n = fbm(x / 256, y / 128, 4, 51);
    // Noise up to 0.45 is clear sky, and from about 0.74 the cloud is opaque.
    float a = math::clamp01((n - 0.45f) * 3.5f);
    return Color{1, 1, 1, a};
  });
  return make(c, true);
}

Generated smoke() {
  Canvas c(64, 64);
  c.shade([](float x, float y) {
    float r = math::clamp01(std::hypot(x - 32, y - 32) / 31);
    float n = fbm(x / 64, y / 64, 4, 71);
    // At r = 1 the product is 0 and the subtracted 0.1 clamps away, so the puff is fully clear
    // before the canvas edge.
    float a = math::clamp01((1 - r * r) * (0.55f + 0.7f * n) - 0.1f);
    return Color{1, 1, 1, a};
  });
  return make(c);
}

struct Entry {
  const char* name;
  Generated (*make)();
};
// A drawing function is reachable only through its row here. Two rows may share one function, as
// "knob" and "handle" do, and then each name gets its own Texture.
const Entry kGenerated[] = {
    {"white", white},   {"checker", checker}, {"circle", circle},     {"soft", soft},
    {"ring", ring},     {"rounded", rounded}, {"panel", panel},       {"button", button},
    {"knob", knob},     {"handle", knob},     {"star", star},         {"arrow", arrow},
    {"lock", lock},     {"check", check},     {"cross", cross},       {"gradient", gradient},
    {"stripes", stripes}, {"plane", plane},   {"water", water},       {"grass", grass},
    {"asphalt", asphalt}, {"clouds", clouds}, {"smoke", smoke},
    {"card", card},     {"frame", frame},     {"coin", coin},       {"star_empty", starEmpty}, {"tag", tag},
};

const Entry* generated(const std::string& name) {
  for (const Entry& e : kGenerated)
    if (name == e.name) return &e;
  return nullptr;
}

// Never destroyed: the renderer may look textures up while statics go down.
std::map<std::string, std::unique_ptr<Texture>>& cache() {
  static auto* map = new std::map<std::string, std::unique_ptr<Texture>>();
  return *map;
}

// Names looked for and not found, so a sprite name that is only a label costs no file search
// per frame.
std::set<std::string>& missing() {
  static auto* set = new std::set<std::string>();
  return *set;
}

// Colours set by name; spriteLook() consults them before any texture, so an entry hides a texture
// of the same name.
std::map<std::string, Color>& spriteColors() {
  static auto* map = new std::map<std::string, Color>();
  return *map;
}

// Names that fail here never reach the file search. Any ".." is refused, even inside a longer
// name, and "#" is reserved for colours.
bool plainName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' && name.front() != '#';
}

// A PNG or JPEG for `name`: assets/textures/NAME.png|.jpg, else the resource of that name.
std::optional<std::filesystem::path> imageFile(const std::string& name) {
  if (!plainName(name)) return std::nullopt;
  // With an error code is_regular_file does not throw; a path that cannot be examined just counts
  // as absent. A .png is preferred to a .jpg of the same name.
  std::error_code ec;
  for (const char* ext : {".png", ".jpg"}) {
    auto p = dataDir() / "assets" / "textures" / (name + ext);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  auto p = device::resourcePath(name);
  if (p) {
    auto ext = p->extension().string();
    // A resource of another type may carry this name, so only image extensions, in lower case, are
    // accepted.
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return p;
  }
  return std::nullopt;
}

// Returns nullptr after logging when the file cannot be decoded. A loaded texture keeps the
// Texture defaults: it wraps and has no border.
std::unique_ptr<Texture> load(const std::string& name, const std::filesystem::path& file) {
  ImageFile image;
  std::string error;
  if (!readImage(file, 4, image, error)) {
    logErrorOnce("texture \"" + name + "\": " + file.string() + " could not be read (" + error + ")");
    return nullptr;
  }
  auto t = std::make_unique<Texture>();
  t->name = name;
  t->width = image.width;
  t->height = image.height;
  // Textures keep their rows bottom to top.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  t->rgba.resize(image.pixels.size());
  // Flips the rows on the way: with height 3, target row 0 takes source row 2.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)), row,
                t->rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
  return t;
}

// The constant exists only so that its initialiser runs at start-up and registers the kind.
const bool kTextureKindRegistered = [] {
  registerAssetKind(Texture::kAssetKind, [](const std::string& name) { return Texture::exists(name); });
  return true;
}();

}  // namespace

Color Texture::at(int x, int y) const {
  // Coordinates outside the image give transparent black; they do not wrap, whatever `repeat`
  // says.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::vector<MipLevel> mipChain(const Texture& texture) {
  std::vector<MipLevel> chain;
  int sw = texture.width, sh = texture.height;
  const std::vector<std::uint8_t>* src = &texture.rgba;
  // Bad sizes or too few pixels give an empty chain, and so does a 1x1 texture, which has nothing
  // below it.
  if (sw <= 0 || sh <= 0 || src->size() < static_cast<std::size_t>(sw) * sh * 4) return chain;
  while (sw > 1 || sh > 1) {
    MipLevel level;
    level.width = std::max(1, sw / 2);
    level.height = std::max(1, sh / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
    for (int y = 0; y < level.height; ++y) {
      // The source rows and columns this texel covers: all of them, odd sizes included.
      const int y0 = y * sh / level.height, y1 = (y + 1) * sh / level.height;
      for (int x = 0; x < level.width; ++x) {
        // Integer bounds share out the source without gaps or overlaps: 5 columns into 2 become
        // 0-1 and 2-4.
        const int x0 = x * sw / level.width, x1 = (x + 1) * sw / level.width;
        unsigned sum[4] = {0, 0, 0, 0};
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx)
            for (int c = 0; c < 4; ++c) sum[c] += (*src)[(static_cast<std::size_t>(sy) * sw + sx) * 4 + c];
        const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
        // Adding half the count rounds to nearest: a sum of 510 over 4 texels gives 512 / 4 = 128.
        for (int c = 0; c < 4; ++c)
          level.rgba[(static_cast<std::size_t>(y) * level.width + x) * 4 + c] =
              static_cast<std::uint8_t>((sum[c] + n / 2) / n);
      }
    }
    chain.push_back(std::move(level));
    sw = chain.back().width;
    sh = chain.back().height;
    // Each level is averaged from the one before. The pointer must be taken again after push_back,
    // since growing the vector moves its elements.
    src = &chain.back().rgba;
  }
  return chain;
}

// The cache owns the result, so callers must not delete it. Order decides clashes: an added
// texture wins over a generated one, and that over a file.
Texture* Texture::findAsset(const std::string& name) {
  auto& c = cache();
  if (auto it = c.find(name); it != c.end()) return it->second.get();
  if (missing().count(name)) return nullptr;
  std::unique_ptr<Texture> t;
  if (const Entry* e = generated(name)) {
    Generated g = e->make();
    t = std::make_unique<Texture>();
    t->name = name;
    t->width = g.w;
    t->height = g.h;
    t->rgba = std::move(g.rgba);
    t->repeat = g.repeat;
    t->border = g.border;
  } else if (auto file = imageFile(name)) {
    t = load(name, *file);
  }
  // Reached both when no source exists and when a file failed to decode; either way the name is
  // not tried again unless add() supplies it.
  if (!t) {
    missing().insert(name);
    return nullptr;
  }
  Texture* out = t.get();
  c[name] = std::move(t);
  return out;
}

// Does not decode or cache anything, so it reports that a source is present, not that the image
// can be read.
bool Texture::exists(const std::string& name) {
  return cache().count(name) != 0 || generated(name) != nullptr || imageFile(name).has_value();
}

const std::vector<std::string>& Texture::generatedNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : kGenerated) out.push_back(e.name);
    return out;
  }();
  return names;
}

Texture* Texture::add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
  missing().erase(name);
  // An existing Texture is refilled in place, which keeps earlier pointers valid. Its repeat and
  // border stay as they were.
  auto& slot = cache()[name];
  if (!slot) slot = std::make_unique<Texture>();
  slot->name = name;
  slot->width = std::max(0, width);
  slot->height = std::max(0, height);
  // Missing bytes become transparent black and surplus ones are cut, so the buffer always matches
  // the stored size.
  rgba.resize(static_cast<std::size_t>(slot->width) * slot->height * 4, 0);
  slot->rgba = std::move(rgba);
  TextureAccess::bump(*slot);
  return slot.get();
}

namespace {

// Anything but "#" and 6 or 8 hex digits yields no value. Eight digits fill all 32 bits:
// "#ff000080" splits into 0xff0000 and alpha 128 / 255.
std::optional<Color> parseHexColor(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char ch = s[i];
    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  if (s.size() == 7) return hex(v);
  return hex(v >> 8, static_cast<float>(v & 255) / 255.0f);
}

}  // namespace

SpriteLook spriteLook(const std::string& name) {
  if (name.empty()) return {};
  // Colours set by name come first, then hex notation; only what remains is looked up as a
  // texture.
  if (auto it = spriteColors().find(name); it != spriteColors().end()) return {nullptr, it->second};
  if (auto c = parseHexColor(name)) return {nullptr, *c};
  return {Texture::findAsset(name), kWhite};
}

void setSpriteColor(const std::string& name, const Color& color) { spriteColors()[name] = color; }

}  // namespace aero
