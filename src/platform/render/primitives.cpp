// The primitive meshes (sizes in mesh.h).

#include <cmath>

#include "platform/render/mesh.h"

namespace aero::meshes {
namespace {

const Color kWhite{1, 1, 1, 1};

Mesh cube() {
  MeshBuilder b;
  b.box({0, 0, 0}, {1, 1, 1}, kWhite);
  return b.build("cube");
}

Mesh sphere() {
  MeshBuilder b;
  b.sphere({0, 0, 0}, 0.5f, 9, 16, kWhite);
  return b.build("sphere");
}

Mesh cylinder() {
  MeshBuilder b;
  // The first argument is the centre of the base, so a height of 2 from y = -1 ends at y = 1 and
  // keeps the shape centred on the origin.
  b.cylinder({0, -1, 0}, 0.5f, 2, 16, kWhite);
  return b.build("cylinder");
}

Mesh capsule() {
  MeshBuilder b;
  // The wall spans y = -0.5 to 0.5. The hemispheres below are centred on those two ends, so the
  // whole capsule reaches from y = -1 to 1.
  b.cylinder({0, -0.5f, 0}, 0.5f, 1, 16, kWhite, false);
  // Hemispheres: the halves of a sphere, each ring set kept on its own side.
  const int rings = 4, segments = 16;
  for (int half = 0; half < 2; ++half) {
    float sign = half ? 1.0f : -1.0f;
    std::vector<std::uint32_t> grid;
    for (int i = 0; i <= rings; ++i) {
      // i = 4 gives phi = pi / 2, the equator, where the ring has the wall's radius of 0.5 and
      // meets its end.
      float phi = 0.5f * math::kPi * static_cast<float>(i) / rings;  // 0 at the pole
      // The last column repeats the position of the first with u = 1 instead of 0. Sharing one
      // vertex would squeeze the whole texture backwards into the last segment.
      for (int j = 0; j <= segments; ++j) {
        float theta = 2 * math::kPi * static_cast<float>(j) / segments;
        Vec3 n{std::sin(phi) * std::cos(theta), sign * std::cos(phi), std::sin(phi) * std::sin(theta)};
        grid.push_back(b.vertex(Vec3(0, sign * 0.5f, 0) + n * 0.5f, n,
                                {static_cast<float>(j) / segments, 0.5f + sign * 0.5f * std::cos(phi)}, kWhite));
      }
    }
    // A row holds segments + 1 = 17 vertices, so at(1, 0) is grid[17].
    auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * (segments + 1) + j]; };
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        b.index(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        // All of row 0 lies on one point, so a second triangle there would have no area. Each half
        // gets 16 + 3 * 32 = 112 triangles.
        if (i > 0) b.index(at(i, j), at(i + 1, j + 1), at(i, j + 1));  // row 0 is the pole
      }
  }
  return b.build("capsule");
}

Mesh plane() {
  // 10 x 10 cells, so fog and point lights vary across it.
  MeshBuilder b;
  const int n = 10;
  std::vector<std::uint32_t> grid;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float u = static_cast<float>(j) / n, v = static_cast<float>(i) / n;
      // Maps 0..1 to -5..5, so a cell is one unit wide: i = 0, j = 10 lands on (5, 0, -5) with uv
      // (1, 0).
      grid.push_back(b.vertex({u * 10 - 5, 0, v * 10 - 5}, {0, 1, 0}, {u, v}, kWhite));
    }
  auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * (n + 1) + j]; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      b.index(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      b.index(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return b.build("plane");
}

Mesh quad() {
  MeshBuilder b;
  b.quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, kWhite);
  return b.build("quad");
}

Mesh cone() {
  MeshBuilder b;
  b.cone({0, -0.5f, 0}, 0.5f, 1, 16, kWhite);
  return b.build("cone");
}

Mesh torus() {
  MeshBuilder b;
  b.torus({0, 0, 0}, 0.5f, 0.15f, 24, 8, kWhite);
  return b.build("torus");
}

Mesh ring() {
  MeshBuilder b;
  b.torus({0, 0, 0}, 1.0f, 0.08f, 24, 8, kWhite);
  return b.build("ring");
}

Mesh arrow() {
  // A chevron-headed arrow, flat and thick enough to read from any side.
  MeshBuilder b;
  const float t = 0.15f;
  // Shaft and head meet at y = 0.1, so a change to one outline must move the other's edge too.
  b.slab({{-0.12f, -0.5f}, {0.12f, -0.5f}, {0.12f, 0.1f}, {-0.12f, 0.1f}}, 0, t, kWhite);
  b.slab({{-0.35f, 0.1f}, {0.35f, 0.1f}, {0, 0.5f}}, 0, t, kWhite);
  return b.build("arrow");
}

Mesh propeller() {
  const Color dark = rgb(0x2a2a2a);
  MeshBuilder p;
  p.pushTRS({0, 0, 0}, {90, 0, 0});  // the spinner's apex from +y to +z
  p.cone({0, 0, 0}, 0.18f, 0.35f, 10, rgb(0xd8d8d8));
  // Popped before the blades are added, or they would be turned with the spinner.
  p.pop();
  p.box({0, 0.5f, 0.05f}, {0.16f, 1.0f, 0.04f}, dark);
  p.box({0, -0.5f, 0.05f}, {0.16f, 1.0f, 0.04f}, dark);
  return p.build("propeller");
}

struct Entry {
  const char* name;
  Mesh (*make)();
};
// Both lookups below read this table, so a new shape needs only its function and a row here. Row
// order is the order of primitiveNames().
const Entry kPrimitives[] = {
    {"cube", cube}, {"sphere", sphere}, {"cylinder", cylinder}, {"capsule", capsule},
    {"plane", plane}, {"quad", quad},   {"cone", cone},         {"torus", torus},
    {"ring", ring},   {"arrow", arrow}, {"propeller", propeller},
};

}  // namespace

const std::vector<std::string>& primitiveNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : kPrimitives) out.push_back(e.name);
    return out;
  }();
  return names;
}

// Builds a new mesh on every call. The match is exact and case-sensitive, and an unknown name
// gives a default-constructed Mesh.
Mesh primitive(const std::string& name) {
  for (const Entry& e : kPrimitives)
    if (name == e.name) return e.make();
  return Mesh();
}

}  // namespace aero::meshes
