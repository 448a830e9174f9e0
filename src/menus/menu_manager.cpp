// Grows with the main menu.
#include "menus/menu_manager.h"

int MenuManager::plane_number = 0;

AERO_REGISTER(MenuManager, Behaviour) { c.statik("plane_number", &MenuManager::plane_number); }
