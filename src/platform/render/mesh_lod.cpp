#include "platform/render/mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace aero {

namespace {

// Face directions closer than about 35 degrees share a kind; farther ones keep their own light.
std::tuple<int, int, int> directionBin(const Vec3& n) {
  auto q = [](float v) { return static_cast<int>(std::lround(v * 2)); };
  return {q(n.x), q(n.y), q(n.z)};
}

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
  using Kind = std::tuple<int, std::uint32_t, std::tuple<int, int, int>>;
  std::map<Kind, std::uint32_t> kindIndex;
  std::vector<Vec3> normalSum;
  std::vector<Vec2> uvSum;
  std::vector<int> kindCount;
  std::vector<std::uint32_t> vertexKind(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    Kind k{vertexCell[i], packColor(v.color), directionBin(v.normal)};
    auto [it, added] = kindIndex.try_emplace(k, static_cast<std::uint32_t>(out.vertices.size()));
    if (added) {
      Vertex nv = v;
      nv.position = cellSum[vertexCell[i]] / static_cast<float>(cellCount[vertexCell[i]]);
      out.vertices.push_back(nv);
      normalSum.push_back(Vec3(0)), uvSum.push_back(Vec2(0)), kindCount.push_back(0);
    }
    vertexKind[i] = it->second;
    normalSum[it->second] += v.normal;
    uvSum[it->second] += v.uv;
    ++kindCount[it->second];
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
