#pragma once
// Scrolling textures: the main texture of the object's mesh renderer is offset by game time x
// `speed` along the row's direction, so the scroll follows the time scale (and stops at 0).

#include "platform/core/object.h"

namespace aero {
class MeshRenderer;
}

struct ScrollRow {
  const char* className;
  aero::Vec2 direction;  // offset per texture width of travel
};

class ScrollingTexture : public aero::Behaviour {
 public:
  float speed = 0;  // texture widths per second of game time

  void update() override;

  const ScrollRow& row() const { return *row_; }

 protected:
  explicit ScrollingTexture(const char* className);

 private:
  const ScrollRow* row_;
  aero::SiblingRef<aero::MeshRenderer> renderer_;
};

class MovingTextures : public ScrollingTexture {
 public:
  MovingTextures() : ScrollingTexture("MovingTextures") {}
};
class MovingTextures_2 : public ScrollingTexture {
 public:
  MovingTextures_2() : ScrollingTexture("MovingTextures_2") {}
};
