#pragma once
// Internal: the heights and default colours of a description, for TerrainField.

#include <vector>

#include "platform/terrain/terrain.h"

namespace aero::terrain_detail {

// (cells + 1)^2 heights, row by row along z; a flat field, with one logged error, when the
// shape is unknown or the image cannot be read.
std::vector<float> generateHeights(const TerrainDescription& d, int cells);
// The colours of the description's shape (an image's: grassland).
std::vector<TerrainBand> defaultBands(const TerrainDescription& d);

}  // namespace aero::terrain_detail
