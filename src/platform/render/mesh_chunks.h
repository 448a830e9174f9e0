#pragma once
// Large meshes (a level's terrain, its water) drawn in parts. Drawn whole, every triangle goes
// through the software rasteriser's single-threaded vertex stage even when most of the field lies
// behind the camera; in parts, those out of view are culled like any other mesh, and the rest are
// drawn near to far. The parts hold exactly the mesh's triangles, so nothing on screen changes.

#include <vector>

#include "platform/render/mesh.h"

namespace aero {

// Meshes with at least this many triangles are drawn in parts.
inline constexpr std::size_t kChunkedMeshTriangles = 2048;

// `mesh`'s triangles split by where their centres fall on a grid of `cells` x `cells` over the
// two longest sides of its box; each part has its own vertices and bounds, empty parts are left
// out. Every triangle is in exactly one part.
std::vector<Mesh> meshChunks(const Mesh& mesh, int cells = 8);

}  // namespace aero
