/*
 * Holds the catalogue of named meshes and the builder that makes their geometry. A lookup tries
 * the catalogue first, then builds a primitive or model of that name and stores it, so later
 * lookups return the same pointer. In the builder, the shapes all end in vertex(), which applies
 * the current transform and returns an index, and index(), which joins three such vertices into a
 * triangle. Vertices must therefore be added before the triangles that use them, and under the
 * transform meant for them. build() hands over the result and leaves the builder empty.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/assets.h"

namespace aero {

// ---- catalogue --------------------------------------------------------------------------------

namespace {

// Never destroyed: renderers may still name meshes while statics go down at exit.
std::map<std::string, std::unique_ptr<Mesh>>& catalogue() {
  static auto* map = new std::map<std::string, std::unique_ptr<Mesh>>();
  return *map;
}

// Primitives are looked up first, so they win over a model of the same name. isModel is written
// only when the result is true.
bool builtIn(const std::string& name, bool& isModel) {
  const auto& p = meshes::primitiveNames();
  const auto& m = meshes::modelNames();
  if (std::find(p.begin(), p.end(), name) != p.end()) {
    isModel = false;
    return true;
  }
  if (std::find(m.begin(), m.end(), name) != m.end()) {
    isModel = true;
    return true;
  }
  return false;
}

// Initialised for its side effect: the asset registry gets a name check that goes through
// exists(), so checking a name does not build the mesh.
const bool kMeshKindRegistered = [] {
  registerAssetKind(Mesh::kAssetKind, [](const std::string& name) { return Mesh::exists(name); });
  return true;
}();

}  // namespace

// Since the catalogue is searched before the built-in names, a mesh given to add() under a
// built-in name takes that name's place.
Mesh* Mesh::findAsset(const std::string& name) {
  auto& cat = catalogue();
  if (auto it = cat.find(name); it != cat.end()) return it->second.get();
  bool isModel = false;
  if (!builtIn(name, isModel)) return nullptr;
  auto mesh = std::make_unique<Mesh>(isModel ? meshes::model(name) : meshes::primitive(name));
  mesh->name = name;
  Mesh* out = mesh.get();
  cat[name] = std::move(mesh);
  return out;
}

bool Mesh::exists(const std::string& name) {
  bool isModel = false;
  return catalogue().count(name) != 0 || builtIn(name, isModel);
}

std::vector<std::string> Mesh::names() {
  std::vector<std::string> out = meshes::primitiveNames();
  for (auto& n : meshes::modelNames()) out.push_back(n);
  // Built-in meshes already in the catalogue appear twice at this point; sorting brings equal
  // names together so that unique() can drop them.
  for (auto& [n, m] : catalogue()) out.push_back(n);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

Mesh* Mesh::add(const std::string& name, Mesh mesh) {
  mesh.name = name;
  mesh.recalculateBounds();
  auto& slot = catalogue()[name];
  if (slot) {
    // The move overwrites the version along with the rest, so the old count is saved and raised. A
    // slot at version 3 given a fresh mesh at version 1 ends at 4; left at the incoming number,
    // the change could go unnoticed by the renderer.
    std::uint64_t v = slot->version_;
    *slot = std::move(mesh);
    slot->version_ = v + 1;
  } else {
    slot = std::make_unique<Mesh>(std::move(mesh));
  }
  return slot.get();
}

void Mesh::recalculateBounds() {
  // Without vertices there is no first position to start from, so the bounds collapse to a zero
  // box at the origin.
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds = {lo, hi};
}

// For example, 0xFF8000 gives red 1, green 128 / 255 (about 0.502) and blue 0.
Color rgb(std::uint32_t hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// ---- builder ----------------------------------------------------------------------------------

namespace {

// Clamps first, so values outside 0 to 1 cannot wrap around in the byte; 0.5 becomes 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }

// A vector too short to have a direction gives the fallback as it is, without normalizing it.
Vec3 safeNormalize(const Vec3& v, const Vec3& fallback = {0, 1, 0}) {
  float len = glm::length(v);
  return len > 1e-12f ? v / len : fallback;
}

}  // namespace

// The identity at the bottom of the stack is never popped, so stack_.back() is valid even after
// one pop() too many.
MeshBuilder::MeshBuilder() { stack_.push_back(Mat4(1)); }

// The new transform goes on the right, so it acts on a point before the outer ones do: a part is
// placed within its parent.
void MeshBuilder::push(const Mat4& transform) { stack_.push_back(stack_.back() * transform); }

void MeshBuilder::pop() {
  if (stack_.size() > 1) stack_.pop_back();
}

void MeshBuilder::pushTRS(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
  push(glm::translate(Mat4(1), position) * glm::mat4_cast(math::euler(eulerDegrees)) * glm::scale(Mat4(1), scale));
}

Vec3 MeshBuilder::point(const Vec3& p) const { return Vec3(stack_.back() * Vec4(p, 1)); }

// The inverse transpose keeps normals perpendicular under uneven scale. With x doubled, the normal
// (1, 1, 0) turns towards (0.5, 1, 0), still at right angles to the surface direction (1, -1, 0),
// which has become (2, -1, 0).
Vec3 MeshBuilder::normal(const Vec3& n) const {
  glm::mat3 m = glm::transpose(glm::inverse(glm::mat3(stack_.back())));
  return safeNormalize(m * n, n);
}

std::uint32_t MeshBuilder::vertex(const Vec3& p, const Vec3& n, Vec2 uv, const Color& color) {
  Vertex v;
  v.position = point(p);
  v.normal = normal(n);
  v.uv = uv;
  v.color[0] = toByte(color.r);
  v.color[1] = toByte(color.g);
  v.color[2] = toByte(color.b);
  v.color[3] = toByte(color.a);
  mesh_.vertices.push_back(v);
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::index(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Keep each triangle facing the way its vertex normals say, whatever the transform did
  // (a mirrored wing, say).
  const Vec3& pa = mesh_.vertices[a].position;
  const Vec3& pb = mesh_.vertices[b].position;
  const Vec3& pc = mesh_.vertices[c].position;
  // The summed normals stand for the side the face should show. A product of exactly zero, as for
  // a triangle without area, keeps the given order.
  Vec3 n = mesh_.vertices[a].normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
  if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  // The normal follows the winding in local space; index() keeps it under mirroring.
  Vec3 n = safeNormalize(glm::cross(b - a, c - a));
  std::uint32_t ia = vertex(a, n, {0, 0}, color);
  std::uint32_t ib = vertex(b, n, {0, 1}, color);
  std::uint32_t ic = vertex(c, n, {1, 1}, color);
  index(ia, ib, ic);
}

void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                       Vec2 uv0, Vec2 uv1) {
  // Adding the cross products of both halves gives one normal for a quad that is slightly bent,
  // and still works when one half has no area, as where a tapered edge shrinks to a point.
  Vec3 n = safeNormalize(glm::cross(b - a, c - a) + glm::cross(c - a, d - a));
  std::uint32_t ia = vertex(a, n, {uv0.x, uv0.y}, color);
  std::uint32_t ib = vertex(b, n, {uv0.x, uv1.y}, color);
  std::uint32_t ic = vertex(c, n, {uv1.x, uv1.y}, color);
  std::uint32_t id = vertex(d, n, {uv1.x, uv0.y}, color);
  index(ia, ib, ic);
  index(ia, ic, id);
}

namespace {

// A face of a box seen from outside: outward normal n, up u; right = cross(u, -n).
struct Face {
  Vec3 n, u;
};
constexpr Face kBoxFaces[6] = {
    {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
};

}  // namespace

void MeshBuilder::box(const Vec3& center, const Vec3& size, const Color& color) {
  taperedBox(center, size, {1, 1}, {0, 0, 0}, color);
}

void MeshBuilder::taperedBox(const Vec3& center, const Vec3& size, Vec2 topScale, Vec3 topShift,
                             const Color& color) {
  Vec3 h = size * 0.5f;
  // Corner (sx, sy, sz) in -1/+1; the top corners are pulled in and shifted.
  auto corner = [&](float sx, float sy, float sz) {
    Vec3 p{sx * h.x, sy * h.y, sz * h.z};
    // Only the top corners change. topScale.y acts on z, since topScale holds the x and z factors.
    if (sy > 0) {
      p.x *= topScale.x;
      p.z *= topScale.y;
      p += topShift;
    }
    return center + p;
  };
  for (const Face& f : kBoxFaces) {
    Vec3 r = glm::cross(f.u, -f.n);
    // Each component of s comes out as -1 or +1. For the -z face r is +x, so at(-1, 1) is the
    // corner (-1, 1, -1), the upper left one seen from outside.
    auto at = [&](float ru, float uu) {
      Vec3 s = f.n + r * ru + f.u * uu;
      return corner(s.x, s.y, s.z);
    };
    quad(at(-1, -1), at(-1, 1), at(1, 1), at(1, -1), color);
  }
}

void MeshBuilder::cylinder(const Vec3& base, float radius, float height, int segments, const Color& color,
                           bool caps, float topRadius) {
  segments = std::max(3, segments);
  // A negative topRadius means a straight cylinder; zero is a real value and makes a cone.
  float r0 = radius, r1 = topRadius < 0 ? radius : topRadius;
  // Tilts the side normals to match the taper. Radius 0.5 narrowing to 0 over height 1 gives slope
  // 0.5, and (1, 0.5, 0) is perpendicular to the side line (-0.5, 1, 0).
  float slope = height > 0 ? (r0 - r1) / height : 0;
  std::vector<std::uint32_t> bottom, top;
  // Runs one step past the last segment: the seam has two sets of vertices, so u can reach 1 there
  // instead of jumping back to 0 within a panel.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 radial{std::cos(a), 0, std::sin(a)};
    Vec3 n = safeNormalize(radial + Vec3(0, slope, 0));
    float u = static_cast<float>(i) / static_cast<float>(segments);
    bottom.push_back(vertex(base + radial * r0, n, {u, 0}, color));
    top.push_back(vertex(base + radial * r1 + Vec3(0, height, 0), n, {u, 1}, color));
  }
  for (int i = 0; i < segments; ++i) {
    index(bottom[i], top[i], top[i + 1]);
    index(bottom[i], top[i + 1], bottom[i + 1]);
  }
  if (!caps) return;
  for (int side = 0; side < 2; ++side) {
    float y = side ? height : 0;
    float r = side ? r1 : r0;
    if (r <= 0) continue;
    Vec3 n{0, side ? 1.0f : -1.0f, 0};
    // The caps get vertices of their own, because sharing the side's would round off the rim's
    // shading. A cap of zero radius, like a cone's tip, was skipped above.
    std::uint32_t c = vertex(base + Vec3(0, y, 0), n, {0.5f, 0.5f}, color);
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
      ring.push_back(vertex(base + Vec3(std::cos(a) * r, y, std::sin(a) * r), n,
                            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, color));
    }
    for (int i = 0; i < segments; ++i) index(c, ring[i], ring[i + 1]);
  }
}

void MeshBuilder::cone(const Vec3& base, float radius, float height, int segments, const Color& color) {
  cylinder(base, radius, height, segments, color, true, 0);
}

void MeshBuilder::sphere(const Vec3& center, float radius, int rings, int segments, const Color& color) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  std::vector<std::uint32_t> grid;
  for (int i = 0; i <= rings; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(rings);
    // phi runs from the bottom pole (y = -1) to the top one, so v grows upwards.
    float phi = math::kPi * v;
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(segments);
      float theta = 2 * math::kPi * u;
      Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      grid.push_back(vertex(center + n * radius, n, {u, v}, color));
    }
  }
  // Each row holds segments + 1 vertices because the seam is doubled; the stride must match the
  // loop that filled the grid.
  auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * (segments + 1) + j]; };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // Each pole row is a single point: one of the two triangles there has no area.
      if (i < rings - 1) index(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      if (i > 0) index(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

void MeshBuilder::torus(const Vec3& center, float major, float minor, int segments, int sides, const Color& color) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  std::vector<std::uint32_t> grid;
  for (int i = 0; i <= segments; ++i) {
    float phi = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 dir{std::cos(phi), std::sin(phi), 0};
    for (int j = 0; j <= sides; ++j) {
      float theta = 2 * math::kPi * static_cast<float>(j) / static_cast<float>(sides);
      // dir and z are perpendicular unit vectors, so n has length 1 without normalizing and also
      // serves as the offset from the tube's centre line.
      Vec3 n = dir * std::cos(theta) + Vec3(0, 0, std::sin(theta));
      grid.push_back(vertex(center + dir * major + n * minor, n,
                            {static_cast<float>(i) / segments, static_cast<float>(j) / sides}, color));
    }
  }
  auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * (sides + 1) + j]; };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      index(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      index(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

void MeshBuilder::loft(const std::vector<Section>& sections, int sides, const Color& color, bool smooth) {
  if (sections.size() < 2) return;
  sides = std::max(3, sides);
  auto ringPoint = [&](const Section& s, int k) {
    // Start at the top so an even side count keeps a flat-topped or ridged spine symmetric.
    float a = math::kPi * 0.5f + 2 * math::kPi * static_cast<float>(k) / static_cast<float>(sides);
    return Vec3(s.x + s.w * std::cos(a), s.y + s.h * std::sin(a), s.z);
  };
  auto ringNormal = [&](const Section& s, int k) {
    float a = math::kPi * 0.5f + 2 * math::kPi * static_cast<float>(k) / static_cast<float>(sides);
    // An ellipse's normal divides by the half-axes: it leans towards the flatter direction. The
    // lower limit avoids dividing by zero where a section closes to a point. The slope along z is
    // not included.
    return safeNormalize(Vec3(std::cos(a) / std::max(s.w, 1e-3f), std::sin(a) / std::max(s.h, 1e-3f), 0));
  };
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    const Section& s0 = sections[i];
    const Section& s1 = sections[i + 1];
    for (int k = 0; k < sides; ++k) {
      Vec3 a = ringPoint(s0, k), b = ringPoint(s1, k), c = ringPoint(s1, k + 1), d = ringPoint(s0, k + 1);
      if (smooth) {
        // Panels do not share vertices, but neighbours compute equal normals at their common edge,
        // so the shading still looks continuous.
        std::uint32_t ia = vertex(a, ringNormal(s0, k), {0, 0}, color);
        std::uint32_t ib = vertex(b, ringNormal(s1, k), {0, 1}, color);
        std::uint32_t ic = vertex(c, ringNormal(s1, k + 1), {1, 1}, color);
        std::uint32_t id = vertex(d, ringNormal(s0, k + 1), {1, 0}, color);
        index(ia, ib, ic);
        index(ia, ic, id);
      } else {
        // Flat: the face normal, pointed away from the section's axis.
        Vec3 mid = (a + b + c + d) * 0.25f;
        Vec3 axis{(s0.x + s1.x) * 0.5f, (s0.y + s1.y) * 0.5f, mid.z};
        // The direction from the axis to the panel's middle is the fallback for a panel without
        // area, and then decides the sign, so the normal points outwards whichever way the
        // sections run.
        Vec3 n = safeNormalize(glm::cross(b - a, c - a) + glm::cross(c - a, d - a), mid - axis);
        if (glm::dot(n, mid - axis) < 0) n = -n;
        std::uint32_t ia = vertex(a, n, {0, 0}, color);
        std::uint32_t ib = vertex(b, n, {0, 1}, color);
        std::uint32_t ic = vertex(c, n, {1, 1}, color);
        std::uint32_t id = vertex(d, n, {1, 0}, color);
        index(ia, ib, ic);
        index(ia, ic, id);
      }
    }
  }
  for (int end = 0; end < 2; ++end) {
    const Section& s = end ? sections.back() : sections.front();
    if (s.w <= 1e-4f && s.h <= 1e-4f) continue;  // closed to a point already
    // The first section's cap faces -z and the last one's +z, so the sections must be listed by
    // rising z for the caps to face outwards.
    Vec3 n{0, 0, end ? 1.0f : -1.0f};
    std::uint32_t c = vertex({s.x, s.y, s.z}, n, {0.5f, 0.5f}, color);
    std::vector<std::uint32_t> ring;
    for (int k = 0; k <= sides; ++k) ring.push_back(vertex(ringPoint(s, k), n, {0, 0}, color));
    for (int k = 0; k < sides; ++k) index(c, ring[k], ring[k + 1]);
  }
}

void MeshBuilder::slab(const std::vector<Vec2>& outline, float y, float thickness, const Color& color) {
  if (outline.size() < 3) return;
  float t = thickness * 0.5f;
  // The average of the corners is the hub of both faces' triangle fans and the reference for
  // outward edges. The outline must be visible whole from that point, as any convex one is.
  Vec2 centroid{0, 0};
  for (Vec2 p : outline) centroid += p;
  centroid /= static_cast<float>(outline.size());
  for (int side = 0; side < 2; ++side) {
    Vec3 n{0, side ? 1.0f : -1.0f, 0};
    float yy = y + (side ? t : -t);
    std::uint32_t c = vertex({centroid.x, yy, centroid.y}, n, {0.5f, 0.5f}, color);
    std::vector<std::uint32_t> ring;
    for (Vec2 p : outline) ring.push_back(vertex({p.x, yy, p.y}, n, {0, 0}, color));
    for (std::size_t i = 0; i < ring.size(); ++i) index(c, ring[i], ring[(i + 1) % ring.size()]);
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Vec2 p0 = outline[i], p1 = outline[(i + 1) % outline.size()];
    Vec2 mid = (p0 + p1) * 0.5f;
    Vec2 e = p1 - p0;
    // The edge turned by a right angle in x-z; the test below flips it if it points towards the
    // centroid, so this part works for either winding of the outline.
    Vec3 n = safeNormalize(Vec3(e.y, 0, -e.x));
    if (glm::dot(Vec2(n.x, n.z), mid - centroid) < 0) n = -n;
    std::uint32_t a = vertex({p0.x, y - t, p0.y}, n, {0, 0}, color);
    std::uint32_t b = vertex({p0.x, y + t, p0.y}, n, {0, 1}, color);
    std::uint32_t c = vertex({p1.x, y + t, p1.y}, n, {1, 1}, color);
    std::uint32_t d = vertex({p1.x, y - t, p1.y}, n, {1, 0}, color);
    index(a, b, c);
    index(a, c, d);
  }
}

Mesh MeshBuilder::build(const std::string& name, bool doubleSided) {
  Mesh out = std::move(mesh_);
  // Resets the name, flags and version as well as the arrays, so the next mesh starts clean with
  // indices from 0. The transform stack is kept.
  mesh_ = Mesh();
  out.name = name;
  out.doubleSided = doubleSided;
  out.recalculateBounds();
  return out;
}

}  // namespace aero
