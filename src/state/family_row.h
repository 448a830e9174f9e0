#pragma once
// A family of near-identical component classes shares one implementation; each member finds its
// own row of the family's table by its registered class name.

#include <cstring>
#include <span>
#include <string>

#include "platform/core/log.h"

namespace state {

// The row of `className` in `table`; `none`, a row that drives nothing, when the table lacks it,
// with one logged error naming the family.
template <class Row>
const Row* familyRow(std::span<const Row> table, const char* className, const Row& none, const char* family) {
  for (const Row& row : table)
    if (std::strcmp(row.className, className) == 0) return &row;
  aero::logError(std::string(family) + " " + className + " has no row in the " + family + " table");
  return &none;
}

}  // namespace state
