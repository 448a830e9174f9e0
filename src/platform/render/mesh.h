#pragma once
// Meshes: triangle lists with normals, texture coordinates and vertex colours, built on the CPU
// (no GL needed, so headless runs can name and measure them). Scene data names them through the
// "Mesh" asset kind: the primitives and the game's procedural low-poly models are built the
// first time they are asked for.
//
// Conventions: metres, y up, z forward (models face +z), left-handed. A triangle (a, b, c) faces
// the side that cross(b - a, c - a) points to; the renderer culls the other side unless the mesh
// is double-sided.
//
// Primitives: "cube" (1 m), "sphere" (1 m across), "cylinder" and "capsule" (2 m tall, 0.5 m
// radius), "plane" (10 x 10 m in x-z, facing +y), "quad" (1 x 1 m in x-y, facing -z), "cone"
// (1 m tall, 0.5 m radius, apex up), "torus" (0.5 m ring radius, 0.15 m tube), "ring" (1 m ring
// radius, 0.08 m tube, in x-y: fly through it along z), "arrow" (1 m long, pointing +z),
// "propeller" (two blades, 2 m, turning about z).
// Models (origin on the ground under their centre unless said otherwise): "aircraft_1" ..
// "aircraft_6" (each also as "aircraft_N_body" and "aircraft_N_gear", to retract the gear),
// "store_aircraft_1" .. "store_aircraft_7" (origin at the fuselage centre, wheels
// 1.5 m below it), "tow_truck", "car", "bus", "fuel_truck", "hangar", "terminal",
// "control_tower", "runway" (40 x 800 m along z, markings in vertex colours), "water" (2 km
// square), "terrain" (the standard terrain field's ground), "tree", "gate", "marker".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace aero {

struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
  std::uint8_t color[4] = {255, 255, 255, 255};
};

struct Bounds {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  // Radius of the sphere around center() that holds the box.
  float radius() const { return glm::length(max - min) * 0.5f; }
};

class Mesh {
 public:
  static constexpr const char* kAssetKind = "Mesh";
  // The mesh of that name, built on first use; nullptr when no such mesh exists.
  static Mesh* findAsset(const std::string& name);
  static bool exists(const std::string& name);
  // Every name findAsset knows, sorted.
  static std::vector<std::string> names();
  // Adds or replaces a mesh under `name` (a replaced mesh keeps its address, so renderers
  // that hold it see the new shape).
  static Mesh* add(const std::string& name, Mesh mesh);

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  Bounds bounds;
  bool doubleSided = false;

  std::size_t triangleCount() const { return indices.size() / 3; }
  void recalculateBounds();
  // Bumped by add() and touch(); the renderer re-uploads a mesh whose version changed.
  std::uint64_t version() const { return version_; }
  void touch() { ++version_; }

 private:
  std::uint64_t version_ = 1;
};

// Builds meshes part by part. Parts are placed through the current transform (push/pop), so a
// wing can be built once and mirrored.
class MeshBuilder {
 public:
  MeshBuilder();

  void push(const Mat4& transform);  // multiplies onto the current transform
  void pop();
  // Shorthands: a part at `position` turned by Euler degrees and scaled.
  void pushTRS(const Vec3& position, const Vec3& eulerDegrees = {0, 0, 0}, const Vec3& scale = {1, 1, 1});

  // Flat-shaded faces (outward side as in the file comment).
  void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
            Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
  // A box centred at `center`.
  void box(const Vec3& center, const Vec3& size, const Color& color);
  // A box whose top face is shrunk by `topScale` (x, z) and shifted by `topShift`.
  void taperedBox(const Vec3& center, const Vec3& size, Vec2 topScale, Vec3 topShift, const Color& color);
  // Along +y from `base`; smooth sides, flat caps.
  void cylinder(const Vec3& base, float radius, float height, int segments, const Color& color,
                bool caps = true, float topRadius = -1);
  void cone(const Vec3& base, float radius, float height, int segments, const Color& color);
  void sphere(const Vec3& center, float radius, int rings, int segments, const Color& color);
  // A ring about z of radius `major` with a tube of radius `minor`.
  void torus(const Vec3& center, float major, float minor, int segments, int sides, const Color& color);
  // A closed tube through cross-sections along z: each section is an ellipse at (x, y, z)
  // with half-width w and half-height h ("loft"); the ends are capped.
  struct Section {
    float z, x, y, w, h;
  };
  void loft(const std::vector<Section>& sections, int sides, const Color& color, bool smooth = true);
  // A flat slab in x-z: a polygon (outline in x, z, counter-clockwise seen from above) extruded
  // by `thickness` around y = `y`.
  void slab(const std::vector<Vec2>& outline, float y, float thickness, const Color& color);

  // Raw access for height fields and markings.
  std::uint32_t vertex(const Vec3& p, const Vec3& n, Vec2 uv, const Color& color);
  void index(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  Mesh build(const std::string& name, bool doubleSided = false);

 private:
  Vec3 point(const Vec3& p) const;
  Vec3 normal(const Vec3& n) const;
  std::vector<Mat4> stack_;
  Mesh mesh_;
};

Color rgb(std::uint32_t hex, float alpha = 1);  // 0xRRGGBB

class TerrainField;
// The ground of a height field as a mesh: its grid's triangles coloured by its bands, and its
// water surface where the ground lies below it. Built once per field and kept in the catalogue
// under "terrain:" + its shape (or image) + "#" + its id.
Mesh* terrainMesh(const TerrainField& field);

namespace meshes {
// Builders behind the names (used by the catalogue; exposed for tests and tools).
Mesh primitive(const std::string& name);  // empty mesh for an unknown name
Mesh model(const std::string& name);
Mesh terrain(const TerrainField& field);
const std::vector<std::string>& primitiveNames();
const std::vector<std::string>& modelNames();
}  // namespace meshes

}  // namespace aero
