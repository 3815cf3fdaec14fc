#pragma once
// The points that the whole-program tests tap on the portrait work area (240 x 268), read from the
// window dumps of a run, so that every test taps a control at the same place.

#include <string>

struct ScreenPoint {
    int x;
    int y;
};

// The main window.
inline constexpr ScreenPoint kScannerTab{40, 19};
inline constexpr ScreenPoint kLogsTab{108, 19};
inline constexpr ScreenPoint kOptionsTab{172, 19};
inline constexpr ScreenPoint kExit{50, 210};
inline constexpr ScreenPoint kSuspend{190, 210};
// Exit on the landscape work area (320 x 188), where the buttons stand at the right.
inline constexpr ScreenPoint kExitLandscape{274, 62};

// The Scanner page: the list's first row, the two items of its network menu, and a place on the page
// that leaves the large view or the graph.
inline constexpr ScreenPoint kFirstRow{60, 57};
inline constexpr ScreenPoint kMaximize{97, 69};
inline constexpr ScreenPoint kHistory{97, 92};
inline constexpr ScreenPoint kOnThePage{120, 100};

// The Logs page's buttons.
inline constexpr ScreenPoint kClear{50, 57};
inline constexpr ScreenPoint kLoad{50, 92};
inline constexpr ScreenPoint kMerge{50, 127};
inline constexpr ScreenPoint kSaveExport{50, 150};

// The Options page: the adapter box's drop button and the second item of its list, the speed slider's
// right end (Fastest), and the Hide peers and sound switches.
inline constexpr ScreenPoint kAdapterBox{185, 53};
inline constexpr ScreenPoint kSecondAdapter{140, 87};
inline constexpr ScreenPoint kFastest{169, 84};
inline constexpr ScreenPoint kHidePeers{170, 125};
inline constexpr ScreenPoint kSoundSwitch{70, 142};

// A script's tap at the point.
inline std::string Tap(ScreenPoint point)
{
    return "tap " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
}
