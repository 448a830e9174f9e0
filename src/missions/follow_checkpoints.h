#pragma once
// The collectible chain of a level: taking collectible j shows the one after it (the first
// two may skip one ahead when the next is already shown or gone).

#include <vector>

#include "platform/core/object.h"

class Follow_Checkpoints : public aero::Behaviour {
 public:
  // The chain of the loaded level, set before its first frame.
  static aero::Ref<Follow_Checkpoints> Chk_instance;

  std::vector<aero::Ref<aero::Object>> checkpoints;  // collectibles in course order

  void start() override;

  // Shows the collectible that follows number j. Indices outside the chain show nothing.
  void activate_checkpoint(int j);

 private:
  // The entry exists (set, not destroyed) and is hidden.
  bool hidden(int k) const;
  void show(int k);
};
