#include "platform/render/mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace aero {

namespace {

// Vertices of one cell and colour whose normals are within about 20 degrees of the first of a
// kind join it: a smooth surface merges, the faces of a sharp edge keep their own light.
constexpr float kSameDirection = 0.94f;

std::uint32_t packColor(const std::uint8_t c[4]) {
  return std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16 | std::uint32_t(c[3]) << 24;
}

}  // namespace

Mesh clusteredMesh(const Mesh& mesh, int cells) {
  Mesh out;
  out.name = mesh.name;
  out.doubleSided = mesh.doubleSided;
  const Vec3 size = mesh.bounds.size();
  const float side = std::max({size.x, size.y, size.z, 1e-6f}) / static_cast<float>(std::max(cells, 1));
  auto cellOf = [&](const Vec3& p) {
    Vec3 c = (p - mesh.bounds.min) / side;
    auto axis = [&](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, cells - 1); };
    return std::tuple<int, int, int>{axis(c.x), axis(c.y), axis(c.z)};
  };

  // Each vertex's cell, and the mean position of every cell.
  std::map<std::tuple<int, int, int>, int> cellIndex;
  std::vector<Vec3> cellSum;
  std::vector<int> cellCount, vertexCell(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    auto [it, added] = cellIndex.try_emplace(cellOf(mesh.vertices[i].position), static_cast<int>(cellSum.size()));
    if (added) cellSum.push_back(Vec3(0)), cellCount.push_back(0);
    vertexCell[i] = it->second;
    cellSum[it->second] += mesh.vertices[i].position;
    ++cellCount[it->second];
  }

  // One output vertex per cell, colour and face direction; normals and uvs averaged within it.
  std::map<std::pair<int, std::uint32_t>, std::vector<std::uint32_t>> kindsOf;  // by cell and colour
  std::vector<Vec3> normalSum;
  std::vector<Vec2> uvSum;
  std::vector<int> kindCount;
  std::vector<std::uint32_t> vertexKind(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    std::vector<std::uint32_t>& kinds = kindsOf[{vertexCell[i], packColor(v.color)}];
    auto same = std::find_if(kinds.begin(), kinds.end(),
                             [&](std::uint32_t k) { return glm::dot(out.vertices[k].normal, v.normal) > kSameDirection; });
    std::uint32_t k;
    if (same != kinds.end()) {
      k = *same;
    } else {
      k = static_cast<std::uint32_t>(out.vertices.size());
      kinds.push_back(k);
      Vertex nv = v;
      nv.position = cellSum[vertexCell[i]] / static_cast<float>(cellCount[vertexCell[i]]);
      out.vertices.push_back(nv);
      normalSum.push_back(Vec3(0)), uvSum.push_back(Vec2(0)), kindCount.push_back(0);
    }
    vertexKind[i] = k;
    normalSum[k] += v.normal;
    uvSum[k] += v.uv;
    ++kindCount[k];
  }
  for (std::size_t k = 0; k < out.vertices.size(); ++k) {
    float len = glm::length(normalSum[k]);
    if (len > 1e-6f) out.vertices[k].normal = normalSum[k] / len;
    out.vertices[k].uv = uvSum[k] / static_cast<float>(kindCount[k]);
  }

  // Triangles whose corners stayed in three cells, each once.
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, bool> seen;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (vertexCell[a] == vertexCell[b] || vertexCell[b] == vertexCell[c] || vertexCell[a] == vertexCell[c]) continue;
    const std::uint32_t ka = vertexKind[a], kb = vertexKind[b], kc = vertexKind[c];
    // The same triangle from any starting corner (the winding kept).
    const std::uint32_t lo = std::min({ka, kb, kc});
    auto key = lo == ka ? std::tuple{ka, kb, kc} : lo == kb ? std::tuple{kb, kc, ka} : std::tuple{kc, ka, kb};
    if (!seen.emplace(key, true).second) continue;
    out.indices.insert(out.indices.end(), {ka, kb, kc});
  }
  out.recalculateBounds();
  return out;
}

MeshLods::MeshLods(const Mesh& mesh) : source_(&mesh), version_(mesh.version()) {
  if (mesh.triangleCount() < kMinTriangles) return;
  std::size_t last = mesh.triangleCount();
  for (int cells : kCells) {
    Mesh m = clusteredMesh(mesh, cells);
    if (m.indices.empty() || m.triangleCount() * 5 > last * 4) continue;
    last = m.triangleCount();
    lods_.push_back({cells, std::make_unique<Mesh>(std::move(m))});
  }
}

namespace {

// The box's longest side on screen, for a bounding sphere `radiusPixels` across.
float sidePixels(const Mesh& mesh, float radiusPixels) {
  const Vec3 size = mesh.bounds.size();
  const float longest = std::max({size.x, size.y, size.z, 1e-6f});
  return radiusPixels * longest / std::max(mesh.bounds.radius(), 1e-6f);
}

}  // namespace

bool MeshLods::mayCoarsen(const Mesh& mesh, float radiusPixels) {
  return mesh.triangleCount() >= kMinTriangles && sidePixels(mesh, radiusPixels) / static_cast<float>(kCells[0]) <= kMaxCellPixels;
}

const Mesh& MeshLods::pick(float radiusPixels) const {
  const float side = sidePixels(*source_, radiusPixels);
  const Mesh* best = source_;
  for (const Level& l : lods_)
    if (side / static_cast<float>(l.cells) <= kMaxCellPixels) best = l.mesh.get();
  return *best;
}

}  // namespace aero
