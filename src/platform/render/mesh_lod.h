#pragma once
// Levels of detail for far meshes. A far prop a dozen pixels across still costs every one of its
// triangles in the software rasteriser's single-threaded vertex stage; a coarser copy drawn there
// looks the same and costs a fraction.
//
// The copies are made by vertex clustering: the mesh's box is cut into cubic cells, every vertex
// moves to the mean position of the vertices in its cell, and triangles with two corners in one
// cell drop out. Vertices of one cell that differ in colour or face direction stay apart (their
// normals and uvs are averaged within their own kind), so a face keeps its colour and its light,
// and all of them share the cell's position, so no crack opens between neighbouring faces.

#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace aero {

// `mesh` clustered on a grid of `cells` cells along its box's longest side.
Mesh clusteredMesh(const Mesh& mesh, int cells);

// The coarser copies of one mesh and the choice between them.
class MeshLods {
 public:
  // Grid sizes of the copies, finest first.
  static constexpr int kCells[] = {24, 12, 6};
  // A copy is drawn while one of its cells covers at most this many pixels on screen.
  static constexpr float kMaxCellPixels = 1.5f;
  // Meshes this small are drawn as they are at any distance.
  static constexpr std::size_t kMinTriangles = 48;

  // Builds the copies that save enough triangles (each kept one at most 80 % of the one before).
  explicit MeshLods(const Mesh& mesh);

  // The mesh to draw when its bounding sphere covers `radiusPixels` on screen: the coarsest copy
  // whose cells stay within kMaxCellPixels, else the mesh itself.
  const Mesh& pick(float radiusPixels) const;
  // Whether any copy of `mesh` could be picked at that size (so a mesh seen only near never has
  // its copies made).
  static bool mayCoarsen(const Mesh& mesh, float radiusPixels);
  std::size_t levels() const { return lods_.size(); }
  const Mesh& level(std::size_t i) const { return *lods_[i].mesh; }
  std::uint64_t version() const { return version_; }

 private:
  struct Level {
    int cells;
    std::unique_ptr<Mesh> mesh;
  };
  const Mesh* source_;
  std::uint64_t version_;
  std::vector<Level> lods_;  // finest first
};

}  // namespace aero
