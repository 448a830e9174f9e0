/*
 * Sorts triangles into grid cells by their centres and copies the corners they need into that
 * cell's own mesh. Each part has its own index map, which turns source indices into local ones. A
 * second pass skips empty cells, copies the name and sidedness, and computes bounds before moving
 * the part out.
 */
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace aero {

std::vector<Mesh> meshChunks(const Mesh& mesh, int cells) {
  cells = std::max(cells, 1);
  const Vec3 size = mesh.bounds.size();
  // The two longest axes of the box.
  std::array<int, 3> axes{0, 1, 2};
  std::sort(axes.begin(), axes.end(), [&](int a, int b) { return size[a] > size[b]; });
  auto cellOf = [&](const Vec3& p, int axis) {
    float side = std::max(size[axis], 1e-6f) / static_cast<float>(cells);
    // A centre on the box's far face divides to `cells`, one past the end, so the clamp puts it in
    // the last cell.
    return std::clamp(static_cast<int>((p[axis] - mesh.bounds.min[axis]) / side), 0, cells - 1);
  };

  std::vector<Mesh> parts(static_cast<std::size_t>(cells * cells));
  std::vector<std::unordered_map<std::uint32_t, std::uint32_t>> remap(parts.size());
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 centre = (mesh.vertices[mesh.indices[t]].position + mesh.vertices[mesh.indices[t + 1]].position +
                         mesh.vertices[mesh.indices[t + 2]].position) /
                        3.0f;
    const std::size_t part = static_cast<std::size_t>(cellOf(centre, axes[0]) * cells + cellOf(centre, axes[1]));
    Mesh& m = parts[part];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t from = mesh.indices[t + k];
      // A vertex used by several parts is copied once into each of them.
      auto [it, added] = remap[part].try_emplace(from, static_cast<std::uint32_t>(m.vertices.size()));
      if (added) m.vertices.push_back(mesh.vertices[from]);
      m.indices.push_back(it->second);
    }
  }
  std::vector<Mesh> out;
  for (Mesh& m : parts) {
    if (m.indices.empty()) continue;
    m.name = mesh.name;
    m.doubleSided = mesh.doubleSided;
    m.recalculateBounds();
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace aero
