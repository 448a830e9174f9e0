#pragma once
// The main menu's class-wide state that the router and the flight levels read. MenuManager
// inherits it, so menu code and the registry still say MenuManager::plane_number; the
// folders below the menus say state::MenuManager::plane_number.

namespace state {

struct MenuManager {
  // The aircraft selected in the hangar, 0 to 5; 0 (aircraft 1) at application start, not stored.
  static inline int plane_number = 0;
};

}  // namespace state
