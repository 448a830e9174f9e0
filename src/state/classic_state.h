#pragma once
// The classic six-level game's class-wide state. Store_Manager and Menu_Manager inherit it, so
// classic code and the registry say Store_Manager::plane_number; the cameras of the classic menu
// read state::Store_Manager::plane_number without seeing the store itself.

namespace state {

struct Store_Manager {
  // The aircraft shown and chosen in the classic store, 0 to 6; back to 0 whenever a store is
  // created.
  static inline int plane_number = 0;
};

struct Menu_Manager {
  // The store was opened for playing: it offers its select-level button.
  static inline bool isPlay = false;
  // The watch-video button was pressed; nothing reads it.
  static inline bool is_videoForlevel = false;
};

}  // namespace state
