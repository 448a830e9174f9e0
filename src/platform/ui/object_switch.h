#pragma once
// Shows or hides an object from a button binding: scene wiring for panels that close
// themselves ("OK", "Close") without a game method of their own.

#include "platform/core/object.h"

namespace aero {

class ObjectSwitch : public Behaviour {
 public:
  Ref<Object> target;  // unset: this component's own object

  void Show();
  void Hide();
  void Toggle();

 private:
  Object* resolve();
};

}  // namespace aero
