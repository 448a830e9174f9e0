#pragma once
// Terrain: the ground a level stands on, as data. A Terrain component describes a height field
// (a square centred on its object, which it does not scale or turn): its size, its grid, where
// its heights come from (a generator shape and seed, or a grayscale image under assets/), its
// water level and its colours by height and slope. Equal descriptions share one field, built on
// first use and never freed (physics shapes read its heights in place). The renderer draws it
// and physics collides with it; neither needs the other for it.
//
// Units: metres. Grid rows run along z, columns along x; each cell is split into two triangles
// along its (-x, -z) to (+x, +z) diagonal, and heights are linear on them.
//
// Scene data: {"class": "Terrain", "shape": "island", "seed": 3, "size": 2000, "resolution": 64,
//              "heightScale": 1, "flatRadius": 450, "water": true, "waterLevel": -0.5,
//              "bands": [{"color": "#6a9a45"}, {"color": "#7d7466", "steeper": 0.35}]}
// or with "image": "terrain/name.png" in place of the shape.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace aero {

// One colour band: it covers ground at least `above` metres high and at least `steeper` steep
// (1 - the normal's y). Of a field's bands the last that covers a spot colours it.
struct TerrainBand {
  Color color{1, 1, 1, 1};
  float above = -10000;
  float steeper = 0;
  bool operator==(const TerrainBand&) const = default;
};

template <>
struct FieldTraits<TerrainBand> {
  // Scene data writes {"color": "#rrggbb", "above": metres, "steeper": 0..1}.
  static FieldType type() { return {FieldKind::String, "TerrainBand", {}}; }
  static void read(TerrainBand& b, const Json& j, LoadContext& ctx);
  static Json write(const TerrainBand& b);
};

// What a height field is made from; equal descriptions give the same field.
struct TerrainDescription {
  float size = 2000;       // side of the square, metres
  int resolution = 64;     // cells a side
  std::string shape = "hills";  // generator: "hills", "valley", "coast", "island", "flat",
                                // "desert" or "apron"
  int seed = 0;
  float heightScale = 1;   // times every height (an image's white is 100 m before it)
  float flatRadius = 450;  // the airfield: flat ground at 0 within this distance of the centre
                           // (the valley's floor half-width, the coast's distance to the shore)
  std::string image;       // grayscale image under assets/; replaces the shape when set
  bool water = false;
  float waterLevel = 0;    // height of the water surface, drawn where the ground is below it
  std::vector<TerrainBand> bands;  // empty: the shape's own colours
  bool operator==(const TerrainDescription&) const = default;
  // A readable text that tells descriptions apart.
  std::string key() const;
};

class TerrainField {
 public:
  // The field of this description, built on first use; lives until exit.
  static const TerrainField& of(const TerrainDescription& description);
  // The field of the default description (the hills every level had before it named its own).
  static const TerrainField& standard();

  const TerrainDescription& description() const { return description_; }
  int id() const { return id_; }  // creation order, 0 up
  float size() const { return description_.size; }
  int cells() const { return cells_; }
  float cell() const { return size() / static_cast<float>(cells_); }
  // (cells + 1)^2 heights, row by row along z, each row along x.
  const std::vector<float>& heights() const { return heights_; }
  float gridHeight(int row, int column) const {
    return heights_[static_cast<std::size_t>(row) * (cells_ + 1) + column];
  }
  float low() const { return low_; }
  float high() const { return high_; }

  // Local coordinates (relative to the field's centre).
  bool contains(float x, float z) const;
  // The ground's height, on the grid's triangles; clamped to the square outside it.
  float heightAt(float x, float z) const;
  // The unit normal of the triangle there.
  Vec3 normalAt(float x, float z) const;
  // The ground or the water, whichever is higher.
  float surfaceAt(float x, float z) const;
  // The colour of ground this high and this steep (1 - normal.y), by the bands.
  Color colorAt(float height, float steepness) const;

 private:
  TerrainField(const TerrainDescription& d, int id);
  TerrainDescription description_;
  int id_ = 0;
  int cells_ = 1;
  std::vector<float> heights_;
  std::vector<TerrainBand> bands_;
  float low_ = 0, high_ = 0;
};

// The component: the description as scene fields; the field is looked up again when they change.
class Terrain : public Behaviour {
 public:
  float size = 2000;
  int resolution = 64;
  std::string shape = "hills";
  int seed = 0;
  float heightScale = 1;
  float flatRadius = 450;
  std::string image;
  bool water = false;
  float waterLevel = 0;
  std::vector<TerrainBand> bands;

  TerrainDescription description() const;
  const TerrainField& field() const;
  // World coordinates: the object's position is the field's centre and its height 0.
  bool covers(float x, float z) const;
  float heightAt(float x, float z) const;
  Vec3 normalAt(float x, float z) const;

  // Enabled terrains on active objects.
  static const std::vector<Terrain*>& all();
  void onEnable() override;
  void onDisable() override;

 private:
  mutable const TerrainField* field_ = nullptr;
};

// The height of the standard field at local (x, z): the ground of a Terrain left at its defaults
// (and of the fixed "terrain" model).
float terrainHeight(float x, float z);

// Ground straight below a point: where, its normal, and how far down.
struct GroundHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};
// Other solid ground than terrain (physics registers its non-trigger colliders): the first within
// `maxDistance` below `from`.
using SolidGroundProbe = std::function<std::optional<GroundHit>(const Vec3& from, float maxDistance)>;
void setSolidGroundProbe(SolidGroundProbe probe);
// The highest ground within `maxDistance` below `from`: the enabled terrains (their surface, water
// included) and whatever the solid probe finds.
std::optional<GroundHit> groundBelow(const Vec3& from, float maxDistance);

// Lattice noise shared by the generators and the models' colour jitter: 0..1.
float latticeHash(int x, int z, std::uint32_t seed = 0);
// Smooth value noise between lattice points: 0..1.
float valueNoise(float x, float z, std::uint32_t seed = 0);

}  // namespace aero
