#pragma once
// The ids of the controls in the dialog templates (main.dlg, scanner.dlg, options.dlg, logs.dlg; their
// text form is docs/dialog-templates.md) and of the commands of the network menu (listmenu.mnu). An id is
// unique within its dialog only: the main window's Exit button and the Options page's About button are
// both 1000, the Scanner page's GPS label and the Options page's adapter caption both 1021.

// The main window, IDD_MAIN.
constexpr int IDC_EXIT = 1000;
constexpr int IDC_SUSPEND = 1006;
constexpr int IDC_MAIN_TABS = 1009;

// The Scanner page, IDD_SCANNER.
constexpr int IDC_NETWORK_LIST = 1018;
constexpr int IDC_ACTIVE_LABEL = 1019;
constexpr int IDC_GPS_LABEL = 1021;
constexpr int IDC_HISTORY_GRAPH = 1025;

// The Options page, IDD_OPTIONS.
constexpr int IDC_ABOUT = 1000;
constexpr int IDC_ADAPTER_COMBO = 1004;
constexpr int IDC_SPEED_SLIDER = 1010;
constexpr int IDC_FONT_SLIDER = 1011;
constexpr int IDC_HIDE_PEERS = 1013;
constexpr int IDC_HIDE_SECURED = 1014;
constexpr int IDC_SOUND_OFF = 1015;
constexpr int IDC_GPS_OFF = 1016;
constexpr int IDC_SPEED_TEXT = 1017;
constexpr int IDC_ADAPTER_LABEL = 1021;
constexpr int IDC_SPEED_LABEL = 1022;
constexpr int IDC_FONT_LABEL = 1023;

// The Logs page, IDD_LOGS.
constexpr int IDC_CLEAR = 1026;
constexpr int IDC_FULL_NAME = 1027;
constexpr int IDC_LOAD = 1028;
constexpr int IDC_MERGE = 1029;
constexpr int IDC_SAVE_EXPORT = 1030;
constexpr int IDC_SHIFT_IDENTICAL = 1031;
constexpr int IDC_EXPORT_OPEN = 1032;
constexpr int IDC_EXPORT_WEP = 1033;
constexpr int IDC_EXPORT_WPA = 1034;
constexpr int IDC_EXPORT_OPTIONS = 1035;

// The network menu, IDR_NETWORK_MENU.
constexpr unsigned ID_NETWORK_MAXIMIZE = 32771;
constexpr unsigned ID_NETWORK_HISTORY = 32772;
