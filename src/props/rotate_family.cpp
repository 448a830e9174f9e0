/*
 * Each class picks its row by name at construction; the shared update applies that turn once per
 * call.
 */
#include "props/rotate_family.h"

#include <string>

#include "platform/core/log.h"
#include "state/family_row.h"

namespace {

const SpinnerRow kSpinners[] = {
    // class      turn per frame (x, y, z)
    {"Rotate1",   {0, 0, 1}},
    {"Rotate2",   {0, 0, -1}},
    {"Rotate3",   {0, 0, 1.5f}},
    {"Rotate4",   {0, 0, -1.2f}},
    {"Rotate5",   {0, -4.5f, 0}},
    {"Rotate6",   {0, -15, 0}},
    {"Rotate7",   {0, -15, 0}},
    {"Rotate8",   {0, -25, 0}},
};

// A zero turn leaves the object still.
const SpinnerRow kStill{"", {0, 0, 0}};

// Rows have static storage, so the pointer kept in row_ stays valid.
const SpinnerRow* spinnerRow(const char* className) {
  return state::familyRow<SpinnerRow>(kSpinners, className, kStill, "spinner");
}

}  // namespace

SpinnerBase::SpinnerBase(const char* className) : row_(spinnerRow(className)) {}

// No delta time here: Rotate5 turns 270 degrees a second at 60 frames, 135 at 30.
void SpinnerBase::update() { transform()->rotate(row_->turn); }

AERO_REGISTER(Rotate1, Behaviour) {}
AERO_REGISTER(Rotate2, Behaviour) {}
AERO_REGISTER(Rotate3, Behaviour) {}
AERO_REGISTER(Rotate4, Behaviour) {}
AERO_REGISTER(Rotate5, Behaviour) {}
AERO_REGISTER(Rotate6, Behaviour) {}
AERO_REGISTER(Rotate7, Behaviour) {}
AERO_REGISTER(Rotate8, Behaviour) {}
