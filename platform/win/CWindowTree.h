#pragma once

#include "platform/win/WindowRecord.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The windows that exist, by handle, and the tree they form. Handles count up from 1 and are never
// reused, so a stale handle finds nothing. Top-level windows and each window's children are kept from
// the bottom of the z-order to its top, which is also the order in which they are painted.
class CWindowTree {
public:
    // Takes the record, gives it a handle and puts it at the top of its siblings.
    HWND Add(std::unique_ptr<WindowRecord> record);
    // Unlinks the window from its parent and forgets it; its children must be gone already.
    void Remove(HWND hwnd);

    WindowRecord* Find(HWND hwnd) const;
    const std::vector<HWND>& TopLevel() const { return m_topLevel; }
    std::vector<HWND>& SiblingsOf(const WindowRecord& record);

    // Moves the window to the top or the bottom of its siblings.
    void BringToTop(HWND hwnd);
    void SendToBottom(HWND hwnd);

    // Thickness of the frame between window and client area: one pixel for a plain border or an
    // edge style, none otherwise (this screen draws no captions).
    static int FrameWidth(const WindowRecord& record);

    // The window rectangle in screen coordinates, and its client area's top-left in screen coordinates.
    RECT ScreenRect(const WindowRecord& record) const;
    POINT ClientOrigin(const WindowRecord& record) const;
    RECT ClientRect(const WindowRecord& record) const;

    // True when the window and all its ancestors have WS_VISIBLE.
    bool IsShown(const WindowRecord& record) const;
    // The part of the screen the window's client area may draw on: its client area cut by the client
    // areas of all its ancestors and by the screen. Empty when the window is not shown.
    RECT VisibleClientArea(const WindowRecord& record, const RECT& screen) const;
    // The same for the whole window, frame included.
    RECT VisibleWindowArea(const WindowRecord& record, const RECT& screen) const;

    // Every window in painting order: a window before its children, lower siblings before higher ones.
    void ForEachInPaintOrder(const std::function<bool(WindowRecord&)>& visit) const;

    // The deepest shown window under a screen point, topmost first; null over the bare desktop.
    HWND WindowAt(POINT screenPoint) const;

    bool IsAncestor(HWND ancestor, HWND hwnd) const;

private:
    bool VisitSubtree(HWND hwnd, const std::function<bool(WindowRecord&)>& visit) const;
    HWND ChildAt(const std::vector<HWND>& windows, POINT screenPoint) const;

    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> m_windows;
    std::vector<HWND> m_topLevel;
    uintptr_t m_nextHandle = 1;
};
