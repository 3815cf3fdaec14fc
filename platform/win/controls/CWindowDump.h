#pragma once
// The window tree as text for tests and screenshots: one JSON object a line, parents before their
// children (see the `windows` command of docs/script-file.md). Every window gives its handle, parent,
// class, control id, the dialog template it was made from, text, window and client rectangles in screen
// pixels and whether it is visible; a control adds what only it knows (a list view its rows and
// columns, an open pop-up menu its commands).

#include "platform/win/WinDefs.h"

#include <string>

class CWindowDump {
public:
    // Every window that exists now.
    static std::string Lines();

    // [left, top, right, bottom].
    static std::string Rect(const RECT& rect);

private:
    static std::string Line(HWND hwnd);
};
