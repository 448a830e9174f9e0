#pragma once
// The back key (Escape, a phone's back key, the gamepad's back button) clicks this object's
// button, as a tap would, while the button could be tapped. For a page whose own back button is
// the one way out, such as the controls page.
//
// It acts in lateUpdate, after every update has read the same press: a menu that reads the back
// key in its update sees the page still open and leaves it to the page.

#include "platform/core/object.h"

class BackKeyButton : public aero::Behaviour {
 public:
  void lateUpdate() override;
};
