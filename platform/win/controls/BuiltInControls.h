#pragma once

// Registers the window classes of the built-in controls under the names dialog templates use
// ("STATIC", "BUTTON", "EDIT", "LISTBOX", "COMBOBOX", "SysListView32") and the classes of the pop-up
// menu and the common dialogs. Called once at start-up; a second call changes nothing.
void RegisterBuiltInControls();
