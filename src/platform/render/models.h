#pragma once
// Internal: the model builders behind meshes::model().

#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace aero::meshes {

bool isAircraft(const std::string& name);
Mesh aircraft(const std::string& name);
std::vector<std::string> aircraftNames();

}  // namespace aero::meshes
