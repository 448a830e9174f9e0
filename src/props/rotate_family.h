#pragma once
// The fixed spinners: each turns by its own row's amount about its own axes every frame,
// whatever the frame time, so the visible speed follows the frame rate.

#include "platform/core/object.h"

struct SpinnerRow {
  const char* className;
  aero::Vec3 turn;  // degrees per frame, Euler (x, y, z)
};

class SpinnerBase : public aero::Behaviour {
 public:
  void update() override;

  const SpinnerRow& row() const { return *row_; }

 protected:
  explicit SpinnerBase(const char* className);

 private:
  const SpinnerRow* row_;
};

class Rotate1 : public SpinnerBase {
 public:
  Rotate1() : SpinnerBase("Rotate1") {}
};
class Rotate2 : public SpinnerBase {
 public:
  Rotate2() : SpinnerBase("Rotate2") {}
};
class Rotate3 : public SpinnerBase {
 public:
  Rotate3() : SpinnerBase("Rotate3") {}
};
class Rotate4 : public SpinnerBase {
 public:
  Rotate4() : SpinnerBase("Rotate4") {}
};
class Rotate5 : public SpinnerBase {
 public:
  Rotate5() : SpinnerBase("Rotate5") {}
};
class Rotate6 : public SpinnerBase {
 public:
  Rotate6() : SpinnerBase("Rotate6") {}
};
class Rotate7 : public SpinnerBase {
 public:
  Rotate7() : SpinnerBase("Rotate7") {}
};
class Rotate8 : public SpinnerBase {
 public:
  Rotate8() : SpinnerBase("Rotate8") {}
};
