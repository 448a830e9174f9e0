#pragma once
// Unlock markers of the level pages: a red marker stands on the button of the mode's
// frontier level. Placed once, before the page's first frame.

#include <vector>

#include "platform/core/object.h"

struct UnlockMarkerRow {
  const char* className;
  int mode;  // whose frontier key places the marker
  int markerSlots;
};

class UnlockMarkerBase : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Object>> RedBox;  // one marker per level button

  void start() override;

  const UnlockMarkerRow& row() const { return *row_; }

 protected:
  explicit UnlockMarkerBase(const char* className);

 private:
  const UnlockMarkerRow* row_;
};

class unlocking : public UnlockMarkerBase {
 public:
  unlocking() : UnlockMarkerBase("unlocking") {}
};
class unlocking_trainny : public UnlockMarkerBase {
 public:
  unlocking_trainny() : UnlockMarkerBase("unlocking_trainny") {}
};
class unlocking_Rescue : public UnlockMarkerBase {
 public:
  unlocking_Rescue() : UnlockMarkerBase("unlocking_Rescue") {}
};
class unlocking_Modern : public UnlockMarkerBase {
 public:
  unlocking_Modern() : UnlockMarkerBase("unlocking_Modern") {}
};
class unlocking_TowChain : public UnlockMarkerBase {
 public:
  unlocking_TowChain() : UnlockMarkerBase("unlocking_TowChain") {}
};
class unlocking_TowChainLight : public UnlockMarkerBase {
 public:
  unlocking_TowChainLight() : UnlockMarkerBase("unlocking_TowChainLight") {}
};
class unlocking_StuntMode : public UnlockMarkerBase {
 public:
  unlocking_StuntMode() : UnlockMarkerBase("unlocking_StuntMode") {}
};
class unlocking_AJ : public UnlockMarkerBase {
 public:
  unlocking_AJ() : UnlockMarkerBase("unlocking_AJ") {}
};
