#pragma once
// Level pages of the main menu, one per mode: the open levels' buttons become pressable and
// the ring of the level the router loads next lights up. Both are re-applied every frame from
// the mode's current-level and frontier keys, so the page follows a level button at once.

#include <vector>

#include "platform/core/object.h"

// How a page treats its level buttons.
enum class LevelButtonRule {
  WholeList,     // every button: pressable exactly when its index <= frontier
  UpToFrontier,  // buttons 0 .. frontier pressable; the others keep their state
};

struct LevelPageRow {
  static constexpr int kAllRings = -1;

  const char* className;
  int mode;       // whose current-level and frontier keys the page reads
  int ringSlots;            // rings the page drives, or kAllRings
  LevelButtonRule atStart;
  LevelButtonRule everyFrame;
};

class LevelPageBase : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Object>> lvlss;  // level buttons, in level order
  std::vector<aero::Ref<aero::Object>> Rings;  // one ring per level

  void start() override;
  void update() override;

  const LevelPageRow& row() const { return *row_; }

 protected:
  explicit LevelPageBase(const char* className);

 private:
  void applyRings();
  void applyButtons(LevelButtonRule rule);

  const LevelPageRow* row_;
};

class levelslect : public LevelPageBase {
 public:
  levelslect() : LevelPageBase("levelslect") {}
};
class levelslect_trainny : public LevelPageBase {
 public:
  levelslect_trainny() : LevelPageBase("levelslect_trainny") {}
};
class levelslect_Rescue : public LevelPageBase {
 public:
  levelslect_Rescue() : LevelPageBase("levelslect_Rescue") {}
};
class levelslect_Modern : public LevelPageBase {
 public:
  levelslect_Modern() : LevelPageBase("levelslect_Modern") {}
};
class levelslect_towChain : public LevelPageBase {
 public:
  levelslect_towChain() : LevelPageBase("levelslect_towChain") {}
};
class levelselect_towchain_light : public LevelPageBase {
 public:
  levelselect_towchain_light() : LevelPageBase("levelselect_towchain_light") {}
};
class levelslect_stunt : public LevelPageBase {
 public:
  levelslect_stunt() : LevelPageBase("levelslect_stunt") {}
};
class levelslect_AJ : public LevelPageBase {
 public:
  levelslect_AJ() : LevelPageBase("levelslect_AJ") {}
};
