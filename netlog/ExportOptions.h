#pragma once
// The Logs page's five export options, applied by every export.

struct ExportOptions {
    bool fullName = true;        // off: the name is cut to its first character
    bool shiftIdentical = false; // spread networks at one identical position on a north-south line
    bool exportOpen = true;      // security 0
    bool exportWep = true;       // any security other than 0, 3 and 6
    bool exportWpa = true;       // security 3 (WPA) or 6 (WPA2)
};
