/*
 * Writes the window tree as JSON lines by walking it depth first. Lines visits each top-level
 * window and then its children, and Line joins what the window's record holds with what the window
 * itself answers about its rectangles, visibility and font. Control windows append their own
 * members last.
 */
#include "platform/win/controls/CWindowDump.h"

#include "platform/base/Gcc12FalsePositives.h"
#include "platform/base/JsonString.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "platform/win/controls/CControlWindow.h"

#include <functional>

namespace {

// Handles are written in decimal, as JSON has no hexadecimal numbers.
std::string Number(uintptr_t value)
{
    return std::to_string(value);
}

RECT ClientOnScreen(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // A client rectangle starts at 0,0, so its right and bottom are its size: origin 10,30 with a
    // client of 200 by 100 gives 10,30,210,130.
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// The font the window draws its text with, as `,"font":["FACE",HEIGHT,WEIGHT]`; nothing for a window
// that has none.
std::string FontMember(HWND hwnd)
{
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    LOGFONTW logFont;
    // GetObjectW returns the bytes it stored, so any other count means that logFont was not filled
    // as a whole.
    if (!font || GetObjectW(font, sizeof logFont, &logFont) != static_cast<int>(sizeof logFont))
        return {};
    return ",\"font\":[" + JsonQuoted(WStrFromBuffer(logFont.lfFaceName, LF_FACESIZE)) + "," +
           std::to_string(logFont.lfHeight) + "," + std::to_string(logFont.lfWeight) + "]";
}

} // namespace

GCC_12_FALSE_POSITIVES_BEGIN
std::string CWindowDump::Rect(const RECT& rect)
{
    return "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + "]";
}
GCC_12_FALSE_POSITIVES_END

std::string CWindowDump::Line(HWND hwnd)
{
    // Used without a null check: Lines calls this only after finding a record for the handle.
    const WindowRecord* record = CWindowSystem::Instance().Tree().Find(hwnd);
    RECT window;
    GetWindowRect(hwnd, &window);
    // Parent and id are reported only for a WS_CHILD window; any other window gets 0 for both.
    const HWND parent = (record->style & WS_CHILD) ? record->parent : nullptr;
    std::string line =
        "{\"hwnd\":" + Number(reinterpret_cast<uintptr_t>(hwnd)) +
        ",\"parent\":" + Number(reinterpret_cast<uintptr_t>(parent)) + ",\"class\":" + JsonQuoted(record->className) +
        ",\"id\":" + Number((record->style & WS_CHILD) ? record->id : 0) +
        ",\"template\":" + (record->dialogTemplate ? std::to_string(record->dialogTemplate) : std::string("null")) +
        ",\"text\":" + JsonQuoted(record->text) + ",\"rect\":" + Rect(window) +
        ",\"client\":" + Rect(ClientOnScreen(hwnd)) + ",\"visible\":" + (IsWindowVisible(hwnd) ? "true" : "false");
    // FontMember brings its own leading comma, so an empty answer leaves the object well formed.
    // The closing brace has to wait until the control's members are in.
    line += FontMember(hwnd);
    if (const CControlWindow* control = CControlWindow::FromHandle(hwnd))
        line += control->DumpMembers();
    return line + "}\n";
}

std::string CWindowDump::Lines()
{
    CWindowTree& tree = CWindowSystem::Instance().Tree();
    std::string lines;
    // A std::function, because the lambda needs a name to call itself by for the children.
    std::function<void(HWND)> visit = [&](HWND hwnd) {
        const WindowRecord* record = tree.Find(hwnd);
        // A handle without a record is skipped together with everything below it.
        if (!record)
            return;
        lines += Line(hwnd);
        for (HWND child : record->children)
            visit(child);
    };
    for (HWND top : tree.TopLevel())
        visit(top);
    return lines;
}
