#pragma once
// Objective panels: shows the objective of the mode's current level and hides the others,
// when a scene event of the level page asks for it.

#include <vector>

#include "platform/core/object.h"

struct ObjectivePanelsRow {
  const char* className;
  int mode;  // whose current-level key picks the panel
  int panelSlots;
};

class ObjectivePanelsBase : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Object>> Objctive;  // one objective panel per level

  void ShowObjective();

  const ObjectivePanelsRow& row() const { return *row_; }

 protected:
  explicit ObjectivePanelsBase(const char* className);

 private:
  const ObjectivePanelsRow* row_;
};

class objectives : public ObjectivePanelsBase {
 public:
  objectives() : ObjectivePanelsBase("objectives") {}
};
class objectives_trainny : public ObjectivePanelsBase {
 public:
  objectives_trainny() : ObjectivePanelsBase("objectives_trainny") {}
};
class objectives_Rescue : public ObjectivePanelsBase {
 public:
  objectives_Rescue() : ObjectivePanelsBase("objectives_Rescue") {}
};
class objectives_towchain : public ObjectivePanelsBase {
 public:
  objectives_towchain() : ObjectivePanelsBase("objectives_towchain") {}
};
