#pragma once
// Set while the Scanner page's pop-up menu is open: the scan cycle then ignores every tick (neither
// killed nor re-armed, so each comes again after its period), because the menu's loop keeps
// dispatching timer messages and a refresh must not run under it. Cleared when the main window starts.
extern bool ticksHeld;
