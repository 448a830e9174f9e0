#pragma once
// Drag volumes: the aircraft entering one gets a new linear drag on its rigid body
// (DragIncrease: thick air, Dragdecrease: back to thin air).

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class DragVolume : public aero::Behaviour {
 public:
  void onTriggerEnter(aero::Collider& other) override;

 protected:
  explicit DragVolume(float drag) : drag_(drag) {}

 private:
  float drag_;
};

class DragIncrease : public DragVolume {
 public:
  DragIncrease() : DragVolume(1.0f) {}
};

class Dragdecrease : public DragVolume {
 public:
  Dragdecrease() : DragVolume(0.05f) {}
};
