#pragma once
// The dialog templates and the menu of the program, as resources. Their text form is described in
// docs/dialog-templates.md.

constexpr int IDD_MAIN = 102;
constexpr int IDD_SCANNER = 148;
constexpr int IDD_OPTIONS = 149;
constexpr int IDD_LOGS = 150;
constexpr int IDR_NETWORK_MENU = 160;

// Registers the four dialogs and the menu with the resources; the program calls it at start-up.
void RegisterDialogResources();
