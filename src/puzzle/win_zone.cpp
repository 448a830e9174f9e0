/*
 * Hides the panel at start, then shows it and sets IsWin on entry; nothing here resets either
 * afterwards.
 */
#include "puzzle/win_zone.h"

#include "state/trigger_support.h"

void WinZone::start() { flight::setActive(WinPanel, false, *this, "WinPanel"); }

void WinZone::onTriggerEnter2D(aero::Collider2D&) {
  flight::setActive(WinPanel, true, *this, "WinPanel");
  IsWin = true;
}

AERO_REGISTER(WinZone, Behaviour) { c.field("WinPanel", &WinZone::WinPanel).field("IsWin", &WinZone::IsWin); }
