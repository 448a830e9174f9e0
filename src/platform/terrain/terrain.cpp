/*
 * Turns a TerrainDescription into a square grid of heights and answers questions about it: height,
 * slope, colour and water surface at a point. TerrainField::of builds a field once per distinct
 * description and keeps it until exit, so references to it can be held. Fields work in coordinates
 * centred on the square; the Terrain component subtracts its own position from world points and
 * picks the field matching its current values. groundBelow combines the enabled terrains with an
 * optional probe for solid objects. The noise at the end feeds the height generators.
 */
#include "platform/terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/log.h"
#include "platform/terrain/generators.h"

namespace aero {

// ---- scene data ---------------------------------------------------------------------------------

void FieldTraits<TerrainBand>::read(TerrainBand& b, const Json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("color"))
    throw FieldError("expected a band {\"color\": ..., \"above\": metres, \"steeper\": 0..1}, got " + j.dump());
  // Read into a copy, so a fault in a later key leaves b untouched.
  TerrainBand out;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "color") FieldTraits<Color>::read(out.color, value, ctx);
      else if (key == "above") FieldTraits<float>::read(out.above, value, ctx);
      else if (key == "steeper") FieldTraits<float>::read(out.steeper, value, ctx);
      else throw FieldError("unknown key (color, above, steeper)");
    } catch (const FieldError& e) {
      throw FieldError("\"" + key + "\": " + e.what());
    }
  }
  b = out;
}

Json FieldTraits<TerrainBand>::write(const TerrainBand& b) {
  return Json{{"color", FieldTraits<Color>::write(b.color)}, {"above", b.above}, {"steeper", b.steeper}};
}

// The text is the cache key, so a member that affects heights or colours has to appear here; left
// out, two descriptions differing only in it would share one field.
std::string TerrainDescription::key() const {
  Json bandList = Json::array();
  for (const TerrainBand& b : bands) bandList.push_back(FieldTraits<TerrainBand>::write(b));
  Json j{{"size", size},   {"resolution", resolution}, {"shape", shape},
         {"seed", seed},   {"heightScale", heightScale}, {"flatRadius", flatRadius},
         {"image", image}, {"water", water},             {"waterLevel", waterLevel},
         {"bands", bandList}};
  return j.dump();
}

// ---- fields -------------------------------------------------------------------------------------

namespace {

constexpr int kMaxResolution = 1024;

// Never destroyed: physics shapes read the heights in place until exit.
std::map<std::string, TerrainField*>& fieldCache() {
  static auto* cache = new std::map<std::string, TerrainField*>();
  return *cache;
}

TerrainDescription checked(TerrainDescription d) {
  // Written as a negation so that NaN is replaced as well; a test for size <= 0 would let it
  // through.
  if (!(d.size > 0)) {
    logError("Terrain size " + std::to_string(d.size) + " is not above 0; using 2000");
    d.size = 2000;
  }
  if (d.resolution < 1 || d.resolution > kMaxResolution) {
    logError("Terrain resolution " + std::to_string(d.resolution) + " is not 1.." + std::to_string(kMaxResolution) +
             "; using 64");
    d.resolution = 64;
  }
  return d;
}

}  // namespace

TerrainField::TerrainField(const TerrainDescription& d, int id) : description_(checked(d)), id_(id) {
  cells_ = description_.resolution;
  heights_ = terrain_detail::generateHeights(description_, cells_);
  bands_ = description_.bands.empty() ? terrain_detail::defaultBands(description_) : description_.bands;
  // Starting from 0 keeps 0 inside the range: heights of 5 to 80 give low 0 and high 80.
  low_ = high_ = 0;
  for (float h : heights_) {
    low_ = std::min(low_, h);
    high_ = std::max(high_, h);
  }
}

const TerrainField& TerrainField::of(const TerrainDescription& description) {
  auto& cache = fieldCache();
  std::string key = description.key();
  auto it = cache.find(key);
  if (it == cache.end())
    it = cache.emplace(key, new TerrainField(description, static_cast<int>(cache.size()))).first;
  return *it->second;
}

const TerrainField& TerrainField::standard() {
  static const TerrainField& field = of(TerrainDescription{});
  return field;
}

bool TerrainField::contains(float x, float z) const {
  return std::abs(x) < size() / 2 && std::abs(z) < size() / 2;
}

namespace {

// The cell under local (x, z), clamped to the square, and the position within it.
struct CellSpot {
  int i, j;
  float fx, fz;
};

CellSpot cellAt(const TerrainField& f, float x, float z) {
  const float cell = f.cell(), top = static_cast<float>(f.cells()) - 1e-3f;
  float gx = math::clamp((x + f.size() / 2) / cell, 0, top);
  float gz = math::clamp((z + f.size() / 2) / cell, 0, top);
  int j = static_cast<int>(gx), i = static_cast<int>(gz);
  return {i, j, gx - j, gz - i};
}

}  // namespace

// A cell is two flat triangles split along the diagonal from h00 to h11, and the point is
// interpolated in the one it lies in. With h00 = 0, h10 = 4, h11 = 10, fz = 0.75 and fx = 0.5 the
// first applies: 0 + 0.75 * 4 + 0.5 * 6 = 6.
float TerrainField::heightAt(float x, float z) const {
  auto [i, j, fx, fz] = cellAt(*this, x, z);
  float h00 = gridHeight(i, j), h10 = gridHeight(i + 1, j), h11 = gridHeight(i + 1, j + 1), h01 = gridHeight(i, j + 1);
  if (fz >= fx) return h00 + fz * (h10 - h00) + fx * (h11 - h10);
  return h00 + fx * (h01 - h00) + fz * (h11 - h01);
}

Vec3 TerrainField::normalAt(float x, float z) const {
  auto [i, j, fx, fz] = cellAt(*this, x, z);
  float h00 = gridHeight(i, j), h10 = gridHeight(i + 1, j), h11 = gridHeight(i + 1, j + 1), h01 = gridHeight(i, j + 1);
  float dx = fz >= fx ? h11 - h10 : h01 - h00;  // rise across the cell along x, then z
  float dz = fz >= fx ? h10 - h00 : h11 - h01;
  // Constant over a triangle, and tied to the same split as heightAt. A rise of 10 along x in a
  // cell 10 wide gives (-10, 10, 0), normalised to about (-0.71, 0.71, 0).
  return glm::normalize(Vec3(-dx, cell(), -dz));
}

float TerrainField::surfaceAt(float x, float z) const {
  float h = heightAt(x, z);
  return description_.water ? std::max(h, description_.waterLevel) : h;
}

Color TerrainField::colorAt(float height, float steepness) const {
  Color c = bands_.empty() ? Color{} : bands_.front().color;
  // The last matching band wins, so the order of the list matters. At height 50 and steepness 0.4,
  // a band with above -10000 and steeper 0.35 overrides the earlier ones, while a later band with
  // above 110 does not apply.
  for (const TerrainBand& b : bands_)
    if (height >= b.above && steepness >= b.steeper) c = b.color;
  return c;
}

float terrainHeight(float x, float z) { return TerrainField::standard().heightAt(x, z); }

// ---- the component ------------------------------------------------------------------------------

namespace {
std::vector<Terrain*>& liveTerrains() {
  static auto* list = new std::vector<Terrain*>();  // components may leave it as statics go down
  return *list;
}
}  // namespace

TerrainDescription Terrain::description() const {
  // Filled by position, so the order must follow the members of TerrainDescription.
  return {size, resolution, shape, seed, heightScale, flatRadius, image, water, waterLevel, bands};
}

const TerrainField& Terrain::field() const {
  // Cheap to compare every time; the cache is searched only when a field changed.
  TerrainDescription d = description();
  if (!field_ || !(field_->description() == d)) field_ = &TerrainField::of(d);
  return *field_;
}

bool Terrain::covers(float x, float z) const {
  // Only the position counts; the object's rotation and scale do not change the ground.
  Vec3 o = transform()->position();
  return field().contains(x - o.x, z - o.z);
}

float Terrain::heightAt(float x, float z) const {
  Vec3 o = transform()->position();
  return field().heightAt(x - o.x, z - o.z) + o.y;
}

Vec3 Terrain::normalAt(float x, float z) const {
  Vec3 o = transform()->position();
  return field().normalAt(x - o.x, z - o.z);
}

const std::vector<Terrain*>& Terrain::all() { return liveTerrains(); }

void Terrain::onEnable() {
  auto& list = liveTerrains();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Terrain::onDisable() { std::erase(liveTerrains(), this); }

AERO_REGISTER(Terrain, Behaviour) {
  c.field("size", &Terrain::size);
  c.field("resolution", &Terrain::resolution);
  c.field("shape", &Terrain::shape);
  c.field("seed", &Terrain::seed);
  c.field("heightScale", &Terrain::heightScale);
  c.field("flatRadius", &Terrain::flatRadius);
  c.field("image", &Terrain::image);
  c.field("water", &Terrain::water);
  c.field("waterLevel", &Terrain::waterLevel);
  c.field("bands", &Terrain::bands);
}

// ---- ground below a point -----------------------------------------------------------------------

namespace {
SolidGroundProbe& solidProbe() {
  static auto* probe = new SolidGroundProbe();
  return *probe;
}
}  // namespace

void setSolidGroundProbe(SolidGroundProbe probe) { solidProbe() = std::move(probe); }

std::optional<GroundHit> groundBelow(const Vec3& from, float maxDistance) {
  std::optional<GroundHit> best;
  for (Terrain* t : Terrain::all()) {
    Vec3 o = t->transform()->position();
    const TerrainField& f = t->field();
    float x = from.x - o.x, z = from.z - o.z;
    if (!f.contains(x, z)) continue;
    float ground = f.heightAt(x, z), surface = f.surfaceAt(x, z);
    // Ground and surface differ under water. With ground at -5, water at 0 and the point at -2,
    // the point is above the ground and so counts: distance is -2, reported as 0, with the hit on
    // the water surface.
    float distance = from.y - (surface + o.y);
    // A point under the ground sees none of it, as a ray from inside a collider sees nothing.
    if (from.y < ground + o.y || distance > maxDistance || (best && distance >= best->distance)) continue;
    Vec3 normal = surface > ground ? Vec3(0, 1, 0) : f.normalAt(x, z);
    best = GroundHit{{from.x, surface + o.y, from.z}, normal, std::max(0.0f, distance)};
  }
  // The probe searches no further than the terrain hit already found, and a solid at the same
  // distance loses to the terrain.
  if (const SolidGroundProbe& probe = solidProbe())
    if (auto solid = probe(from, best ? best->distance : maxDistance); solid && (!best || solid->distance < best->distance))
      best = solid;
  return best;
}

// ---- noise --------------------------------------------------------------------------------------

float latticeHash(int x, int z, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

float valueNoise(float x, float z, std::uint32_t seed) {
  // floor rather than a cast keeps cells uniform below 0: x = -0.25 gives ix = -1 and tx = 0.75,
  // where a cast would give 0 and -0.25.
  float fx = std::floor(x), fz = std::floor(z);
  int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float tx = x - fx, tz = z - fz;
  // Eases the weights so the slope is 0 at the cell borders and neighbouring cells join without a
  // crease: 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  tz = tz * tz * (3 - 2 * tz);
  float a = latticeHash(ix, iz, seed), b = latticeHash(ix + 1, iz, seed), c = latticeHash(ix, iz + 1, seed),
        d = latticeHash(ix + 1, iz + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace aero
