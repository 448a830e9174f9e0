#pragma once
// Resets of the device module's parts, gathered by device::reset().

namespace aero::device::internal {
void resetNetwork();
void resetLinks();
}  // namespace aero::device::internal
