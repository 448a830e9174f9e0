#pragma once
// Completion bookkeeping on the completion panel of the level scenes: advances the mode's
// current-level and frontier keys once, before the panel's first frame. A second showing of
// the same panel does not count again; a new scene (restart, next level) does.

#include <initializer_list>

#include "platform/core/object.h"

enum class CompletionVariant {
  AdvanceAtFrontier,  // a replay below the frontier changes nothing
  AlwaysAdvance,      // the current level moves on in every case, in its own modes only
};

struct LevelCompleteRow {
  static constexpr int kMaxModes = 2;

  const char* className;
  CompletionVariant variant;
  bool logLines;               // developer log lines of the stunt mode
  int modes[kMaxModes];        // AdvanceAtFrontier: its one mode; AlwaysAdvance: the modes it counts in
};

class LevelCompleteBase : public aero::Behaviour {
 public:
  void start() override;

  const LevelCompleteRow& row() const { return *row_; }

 protected:
  explicit LevelCompleteBase(const char* className);

 private:
  const LevelCompleteRow* row_;
};

class Levelcomplete : public LevelCompleteBase {
 public:
  Levelcomplete() : LevelCompleteBase("Levelcomplete") {}
};
class Levelcomplete_trainny : public LevelCompleteBase {
 public:
  Levelcomplete_trainny() : LevelCompleteBase("Levelcomplete_trainny") {}
};
class Levelcomplete_Rescue : public LevelCompleteBase {
 public:
  Levelcomplete_Rescue() : LevelCompleteBase("Levelcomplete_Rescue") {}
};
class Levelcomplete_Modern : public LevelCompleteBase {
 public:
  Levelcomplete_Modern() : LevelCompleteBase("Levelcomplete_Modern") {}
};
class Levelcomplete_Stunt : public LevelCompleteBase {
 public:
  Levelcomplete_Stunt() : LevelCompleteBase("Levelcomplete_Stunt") {}
};
class Levelcomplete_towchain : public LevelCompleteBase {
 public:
  Levelcomplete_towchain() : LevelCompleteBase("Levelcomplete_towchain") {}
};
class Levelcomplete_AJ : public LevelCompleteBase {
 public:
  Levelcomplete_AJ() : LevelCompleteBase("Levelcomplete_AJ") {}
};
