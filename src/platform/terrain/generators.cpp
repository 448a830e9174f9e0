// Where a field's heights come from: the generator shapes as a table (heights and their own
// colours), and grayscale images under assets/.
#include "platform/terrain/generators.h"

#include <algorithm>
#include <cmath>

#include "platform/core/assets.h"
#include "platform/core/image_file.h"
#include "platform/core/log.h"

namespace aero::terrain_detail {
namespace {

float smooth(float t) {
  t = math::clamp01(t);
  return t * t * (3 - 2 * t);
}

// Rolling ground 0..144 m of three octaves.
float octaves(float x, float z, std::uint32_t seed) {
  return 90 * valueNoise(x / 400 + 3.1f, z / 400 - 7.7f, seed) + 40 * valueNoise(x / 170 - 11.3f, z / 170 + 5.9f, seed) +
         14 * valueNoise(x / 70 + 21.7f, z / 70 + 13.3f, seed);
}

// Hills that rise away from the flat airfield, steeper towards the square's edge.
float hills(const TerrainDescription& d, float x, float z) {
  float r = std::sqrt(x * x + z * z);
  float n = octaves(x, z, static_cast<std::uint32_t>(d.seed));
  float ramp = math::clamp01((r - d.flatRadius) / 350);
  ramp = ramp * ramp * (3 - 2 * ramp);
  float rise = std::max(0.0f, r - d.size * 0.4f) * 0.05f;
  return std::max(0.0f, n - 30 + rise) * ramp;
}

// A valley along z: a flat floor, walls rising on both sides to ridges.
float valley(const TerrainDescription& d, float x, float z) {
  auto seed = static_cast<std::uint32_t>(d.seed);
  float wall = smooth((std::abs(x) - d.flatRadius) / 300);
  float ridge = 60 + 0.7f * octaves(x, z, seed);
  return wall * ridge + wall * wall * 10 * valueNoise(x / 40, z / 40, seed + 1);
}

// Sea beyond a wavy shore along +x, hills inland.
float coast(const TerrainDescription& d, float x, float z) {
  auto seed = static_cast<std::uint32_t>(d.seed);
  float shore = d.flatRadius + 120 * valueNoise(5.3f, z / 260, seed + 2);
  if (x > shore) return -std::min(14.0f, (x - shore) * 0.06f + 0.3f);
  return hills(d, x, z) * smooth((shore - x) / 160);
}

// An island: the airfield, a ring of hills, a beach and the sea floor beyond.
float island(const TerrainDescription& d, float x, float z) {
  auto seed = static_cast<std::uint32_t>(d.seed);
  float r = std::sqrt(x * x + z * z);
  float angle = std::atan2(z, x);
  float coastline = d.flatRadius + 180 + 120 * valueNoise(std::cos(angle) * 2 + 7, std::sin(angle) * 2 - 3, seed + 3);
  if (r > coastline) return -std::min(16.0f, (r - coastline) * 0.05f + 0.3f);
  if (r < d.flatRadius) return 0;
  float t = (r - d.flatRadius) / (coastline - d.flatRadius);
  return std::sin(math::kPi * t) * (15 + 0.45f * octaves(x, z, seed));
}

// Dunes round a flat pan.
float desert(const TerrainDescription& d, float x, float z) {
  auto seed = static_cast<std::uint32_t>(d.seed);
  float dune = valueNoise(x / 140 + 1.7f, z / 55 - 2.2f, seed);
  return smooth((std::sqrt(x * x + z * z) - d.flatRadius) / 250) *
         (28 * dune * dune + 6 * valueNoise(x / 35, z / 35, seed + 4));
}

float level(const TerrainDescription&, float, float) { return 0; }

Color hex(std::uint32_t v) {
  return {static_cast<float>(v >> 16 & 0xff) / 255.0f, static_cast<float>(v >> 8 & 0xff) / 255.0f,
          static_cast<float>(v & 0xff) / 255.0f, 1};
}

// Grass on the airfield and darker on the hills, rock on steep slopes, snow on the tops.
std::vector<TerrainBand> grassland() {
  return {{hex(0x6a9a45)}, {hex(0x5d8c3a), 1}, {hex(0x7d7466), -10000, 0.35f}, {hex(0xecf0f1), 110}};
}

// The same with a wet sea floor and a beach where the ground meets the sea.
std::vector<TerrainBand> shoreland() {
  std::vector<TerrainBand> b = {{hex(0x8f8460)}, {hex(0xe0cf94), -0.6f}, {hex(0x6a9a45), -0.01f}};
  std::vector<TerrainBand> rest = grassland();
  b.insert(b.end(), rest.begin() + 1, rest.end());
  return b;
}

struct Shape {
  const char* name;
  float (*height)(const TerrainDescription&, float x, float z);
  std::vector<TerrainBand> (*bands)();
};

const Shape kShapes[] = {
    {"hills", hills, grassland},
    {"valley", valley, grassland},
    {"coast", coast, shoreland},
    {"island", island, shoreland},
    {"flat", level, [] { return std::vector<TerrainBand>{{hex(0x6a9a45)}}; }},
    {"desert", desert, [] { return std::vector<TerrainBand>{{hex(0xc29f66)}, {hex(0xcfac72), 6}, {hex(0xa87c4c), -10000, 0.25f}}; }},
    {"apron", level, [] { return std::vector<TerrainBand>{{hex(0x77797c)}}; }},
};

const Shape* findShape(const std::string& name) {
  for (const Shape& s : kShapes)
    if (name == s.name) return &s;
  return nullptr;
}

// The image's grey at the grid point, bilinear between pixels; top row at +z, left column at -x.
float sampleGrey(const ImageFile& img, float u, float v) {
  float px = u * static_cast<float>(img.width - 1), py = (1 - v) * static_cast<float>(img.height - 1);
  int x0 = std::min(static_cast<int>(px), img.width - 1), y0 = std::min(static_cast<int>(py), img.height - 1);
  int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
  float fx = px - x0, fy = py - y0;
  auto at = [&](int x, int y) { return img.pixels[static_cast<std::size_t>(y) * img.width + x] / 255.0f; };
  float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
  float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
  return top + (bottom - top) * fy;
}

}  // namespace

std::vector<TerrainBand> defaultBands(const TerrainDescription& d) {
  const Shape* s = d.image.empty() ? findShape(d.shape) : nullptr;
  return s ? s->bands() : grassland();
}

std::vector<float> generateHeights(const TerrainDescription& d, int cells) {
  const int n = cells + 1;
  const float cell = d.size / static_cast<float>(cells);
  std::vector<float> heights(static_cast<std::size_t>(n) * n, 0.0f);
  auto each = [&](auto&& height) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) heights[static_cast<std::size_t>(i) * n + j] = height(i, j);
  };

  if (!d.image.empty()) {
    ImageFile img;
    std::string error;
    std::filesystem::path file = dataDir() / "assets" / d.image;
    if (!readImage(file, 1, img, error)) {
      logError("Terrain image \"" + d.image + "\" (" + file.string() + ") could not be read (" + error +
               "); the ground is flat");
      return heights;
    }
    each([&](int i, int j) {
      return sampleGrey(img, static_cast<float>(j) / cells, static_cast<float>(i) / cells) * 100 * d.heightScale;
    });
    return heights;
  }

  const Shape* s = findShape(d.shape);
  if (!s) {
    logError("Terrain shape \"" + d.shape + "\" is unknown (hills, valley, coast, island, flat, desert, apron); "
             "the ground is flat");
    return heights;
  }
  each([&](int i, int j) {
    return s->height(d, -d.size / 2 + j * cell, -d.size / 2 + i * cell) * d.heightScale;
  });
  return heights;
}

}  // namespace aero::terrain_detail
