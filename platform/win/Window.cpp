/*
 * Implements the window calls over one shared CWindowSystem: a handle is looked up in its tree and
 * the WindowRecord found there is read or changed in place. Sending a message runs a window
 * procedure, which may destroy windows, so a record pointer must be looked up again after a Send
 * before it is used. Creation adds the record first and then sends messages about it; destruction
 * sends its messages first and removes the record last. Visibility changes from creation, styles,
 * placement and ShowWindow meet in SetShown, which keeps WS_VISIBLE, the surface and the exposed
 * parent area in step.
 */
#include "platform/win/Window.h"

#include "platform/win/CWindowSurfaces.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"

#include <algorithm>
#include <memory>

namespace {
CWindowSystem& System()
{
    return CWindowSystem::Instance();
}

CWindowTree& Tree()
{
    return System().Tree();
}

// CW_USEDEFAULT is the smallest int, so it has to become 0 before it enters rectangle sums.
int OrZero(int value)
{
    return value == CW_USEDEFAULT ? 0 : value;
}

// Builds a record that is not yet in the tree and has no handle. The class values are copied, so
// replacing the procedure through GWL_WNDPROC affects this one window and not its class.
std::unique_ptr<WindowRecord> MakeRecord(const CWindowClassTable::Entry& cls, DWORD exStyle, const WCHAR* name,
                                         DWORD style, RECT rect, HWND parent, HMENU menuOrId)
{
    auto record = std::make_unique<WindowRecord>();
    record->className = cls.name;
    record->classStyle = cls.cls.style;
    record->classBackground = cls.cls.hbrBackground;
    record->proc = cls.cls.lpfnWndProc;
    record->style = style;
    record->exStyle = exStyle;
    record->rect = rect;
    // The last two arguments have two meanings: a child stores its parent and a numeric id, any
    // other window stores an owner and a menu. The unused pair keeps its zero defaults.
    if (style & WS_CHILD) {
        record->parent = parent;
        record->id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else {
        record->owner = parent;
        record->menu = menuOrId;
    }
    if (name)
        record->text = name;
    return record;
}

// Last stage of destruction for one window, run after its children are gone. The record stays in
// the tree through WM_NCDESTROY and the destroy hook, so both can still look the window up.
void Forget(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return;
    // Timers and queued messages go first, so none of those already pending can reach the window
    // after its final message.
    System().Timers().KillAll(hwnd);
    System().Queue().DropFor(hwnd);
    // Capture and focus are cleared directly, without WM_CAPTURECHANGED or WM_KILLFOCUS to the
    // dying window.
    if (System().Capture() == hwnd)
        System().SetCaptureWindow(nullptr);
    if (System().Focus() == hwnd)
        System().SetFocusWindow(nullptr);
    CWindowSurfaces::CloseAllDCs(*record);
    System().Send(hwnd, WM_NCDESTROY, 0, 0);
    System().RunDestroyHook(hwnd);
    // Looked up again because the procedure and the hook have just run. The font is deleted only
    // now, so it is still valid while WM_NCDESTROY is handled.
    if ((record = Tree().Find(hwnd)) && record->dialogFont)
        DeleteObject(record->dialogFont);
    Tree().Remove(hwnd);
}

// Sends WM_DESTROY from the top down, then forgets windows from the bottom up: for a dialog with
// one button the order is dialog WM_DESTROY, button WM_DESTROY, button WM_NCDESTROY, dialog
// WM_NCDESTROY.
void DestroyTree(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || record->destroying)
        return;
    // Set before the first message, so a DestroyWindow call made from inside the WM_DESTROY
    // handler finds the flag and returns.
    record->destroying = true;
    System().Send(hwnd, WM_DESTROY, 0, 0);
    record = Tree().Find(hwnd);
    if (!record)
        return;
    // A copy, because destroying children takes records out of the tree while the loop runs. It is
    // taken after WM_DESTROY, so children added or removed by that handler are accounted for.
    std::vector<HWND> children = record->children;
    for (HWND child : children)
        DestroyTree(child);
    Forget(hwnd);
}

// Hides or shows without any message: the part every way of changing visibility shares.
void SetShown(WindowRecord& record, bool show)
{
    if (show) {
        record.style |= WS_VISIBLE;
        CWindowSurfaces::FitSurface(record);
        CWindowSurfaces::DrawFrame(record);
        CWindowSurfaces::Invalidate(record, nullptr, true);
        CWindowSurfaces::DropCoveredUpdate(record);
    } else {
        CWindowSurfaces::MarkDirty(record);
        record.style &= ~WS_VISIBLE;
        CWindowSurfaces::ExposeParent(record, record.rect);
        // Capture held by the window or by a descendant is given up, so pen messages do not keep
        // going to something no longer on the screen.
        HWND capture = System().Capture();
        if (capture == record.handle || Tree().IsAncestor(record.handle, capture))
            ReleaseCapture();
    }
    CWindowSurfaces::MarkDirty(record);
}

// Moves the window among its siblings, whose list runs from bottom to top. An insertAfter that is
// the window itself or not a sibling leaves the order alone.
void PlaceInZOrder(WindowRecord& record, HWND insertAfter)
{
    if (insertAfter == HWND_TOP) {
        Tree().BringToTop(record.handle);
        return;
    }
    if (insertAfter == HWND_BOTTOM) {
        Tree().SendToBottom(record.handle);
        return;
    }
    std::vector<HWND>& siblings = Tree().SiblingsOf(record);
    if (insertAfter == record.handle || std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end())
        return;
    // insertAfter stays just above: in bottom-to-top order the window goes right before it.
    std::erase(siblings, record.handle);
    // The position is searched again after the erase, which shifts the elements. With siblings A,
    // B, C and A placed after C, the erase leaves B, C and the insert gives B, A, C: A is directly
    // below C.
    siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter), record.handle);
}

// Changes one of the two style words with the messages around it. The handle must be live on
// entry, as SetWindowLongPtrW ensures before calling.
void ChangeStyle(HWND hwnd, int index, DWORD value)
{
    WindowRecord* record = Tree().Find(hwnd);
    DWORD old = index == GWL_STYLE ? record->style : record->exStyle;
    STYLESTRUCT change{old, value};
    // The receiver gets a pointer to the structure and may alter styleNew; the value stored below
    // is whatever it leaves there.
    System().Send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    record = Tree().Find(hwnd);
    if (!record)
        return;
    bool wasShown = record->style & WS_VISIBLE;
    (index == GWL_STYLE ? record->style : record->exStyle) = change.styleNew;
    bool shown = record->style & WS_VISIBLE;
    if (wasShown != shown) {
        // The new style already carries the new visibility, so the bit is flipped back and
        // SetShown makes the change with all its surface work. Hidden to visible: the stored bit
        // is 1, the flip makes it 0, SetShown(true) sets it again.
        record->style ^= WS_VISIBLE;
        SetShown(*record, shown);
    }
    CWindowSurfaces::DrawFrame(*record);
    CWindowSurfaces::MarkDirty(*record);
    System().Send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

// Sets the text and background colours in the device context and returns the matching brush. Edit
// and list boxes get the window colour, the other kinds the button face. The brush belongs to the
// system, so callers must not delete it.
LRESULT DefaultCtlColor(UINT message, HDC hdc)
{
    int background = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// Returns 1 when the background was filled and 0 when the class has no brush, which tells the
// sender that erasing is still to be done.
LRESULT EraseBackground(HWND hwnd, HDC hdc)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || !record->classBackground)
        return 0;
    RECT client = Tree().ClientRect(*record);
    FillRect(hdc, &client, record->classBackground);
    return 1;
}
} // namespace

ATOM RegisterClassW(const WNDCLASSW* cls)
{
    // Atoms count up from 0xC000: the first class gets 0xC000, the second 0xC001. A failed
    // registration uses none up, and unregistering gives none back.
    static ATOM nextAtom = 0xC000;
    if (!cls || !System().Classes().Register(*cls))
        return 0;
    return nextAtom++;
}

BOOL UnregisterClassW(const WCHAR* className, HINSTANCE)
{
    return className && System().Classes().Unregister(className);
}

BOOL GetClassInfoW(HINSTANCE, const WCHAR* className, WNDCLASSW* cls)
{
    const CWindowClassTable::Entry* entry = className ? System().Classes().Find(className) : nullptr;
    if (!entry)
        return FALSE;
    // A null cls makes the call a plain test of whether the class exists.
    if (cls)
        *cls = entry->cls;
    return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, const WCHAR* name)
{
    // Only the address matters: it serves as a non-null handle that stays the same for the whole
    // run. The name is compared as a pointer, not as text.
    static int arrow;
    return name == IDC_ARROW ? &arrow : nullptr;
}

int GetClassNameW(HWND hwnd, WCHAR* buffer, int capacity)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || !buffer || capacity <= 0)
        return 0;
    return static_cast<int>(WStrCopy(buffer, static_cast<size_t>(capacity), record->className));
}

// Order matters here: class and parent are checked before anything is created, the record joins
// the tree before the first message so that its procedure can use the handle, and showing comes
// last.
HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    const CWindowClassTable::Entry* cls = className ? System().Classes().Find(className) : nullptr;
    if (!cls)
        return nullptr;
    if ((style & WS_CHILD) && !Tree().Find(parent))
        return nullptr;
    if (!(style & WS_CHILD) && parent && !Tree().Find(parent))
        return nullptr;
    // Default and negative sizes become 0, so right is not left of left: x 10 with width -5 gives
    // left 10 and right 10.
    RECT rect{OrZero(x), OrZero(y), OrZero(x) + std::max(0, OrZero(width)), OrZero(y) + std::max(0, OrZero(height))};
    HWND hwnd = Tree().Add(MakeRecord(*cls, exStyle, windowName, style, rect, parent, menuOrId));
    CWindowSurfaces::FitSurface(*Tree().Find(hwnd));
    System().RunCreationHook(hwnd);

    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.x = rect.left;
    create.y = rect.top;
    create.cx = rect.Width();
    create.cy = rect.Height();
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A zero from WM_NCCREATE skips WM_CREATE, while WM_CREATE refuses only with -1, so the
    // default result 0 accepts. A refused window goes through normal destruction and still
    // receives WM_DESTROY and WM_NCDESTROY.
    if (!System().Send(hwnd, WM_NCCREATE, 0, createParam) || System().Send(hwnd, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The window may have been destroyed by its own creation handlers, in which case no handle is
    // returned.
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return nullptr;
    // WM_SIZE reports the client area, not the window: with a one-pixel frame, a 100 by 20 window
    // reports 98 by 18.
    RECT client = Tree().ClientRect(*record);
    System().Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    System().Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    // WS_VISIBLE has been in the style since MakeRecord, but the drawing work waits until the
    // procedure has handled creation, size and position.
    if ((record = Tree().Find(hwnd)) && (record->style & WS_VISIBLE))
        SetShown(*record, true);
    return hwnd;
}

// Hides the window, destroys the pop-ups it owns and then its own tree. A window already being
// destroyed gives FALSE, so nested calls do not run the sequence twice.
BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || record->destroying)
        return FALSE;
    if (record->style & WS_VISIBLE)
        SetShown(*record, false);
    // Owned pop-ups go before their owner.
    std::vector<HWND> owned;
    // The handles are gathered first because DestroyWindow changes the tree, which must not happen
    // during the walk.
    Tree().ForEachInPaintOrder([&](WindowRecord& r) {
        if (r.owner == hwnd)
            owned.push_back(r.handle);
        return true;
    });
    for (HWND popup : owned)
        DestroyWindow(popup);
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return Tree().Find(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return nullptr;
    return (record->style & WS_CHILD) ? record->parent : record->owner;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return nullptr;
    // The topmost child is the last element, because children are stored from bottom to top.
    if (relation == GW_CHILD)
        return record->children.empty() ? nullptr : record->children.back();
    if (relation == GW_OWNER)
        return record->owner;
    // Siblings run from the top of the z-order (first) to its bottom (last).
    const std::vector<HWND>& siblings = Tree().SiblingsOf(*record);
    // Next means one step down and previous one step up, the reverse of the list's direction. For
    // siblings A, B, C the first is C, the next after B is A, and the previous of B is C. Past
    // either end the result is null.
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.back();
    case GW_HWNDLAST:
        return siblings.front();
    case GW_HWNDNEXT:
        return it == siblings.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    default:
        return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    return parent && Tree().IsAncestor(parent, hwnd);
}

// Searches direct children only, from the bottom of the z-order, so with duplicate ids the lowest
// child is found.
HWND GetDlgItem(HWND dialog, int id)
{
    WindowRecord* record = Tree().Find(dialog);
    if (!record)
        return nullptr;
    for (HWND child : record->children)
        if (Tree().Find(child)->id == static_cast<UINT_PTR>(id))
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    return record ? static_cast<int>(record->id) : 0;
}

// Null stands for the screen, which fits MapWindowPoints, where a null window means screen
// coordinates.
HWND GetDesktopWindow()
{
    return nullptr;
}

HWND WindowFromPoint(POINT screenPoint)
{
    return Tree().WindowAt(screenPoint);
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->proc);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_ID:
        return static_cast<LONG_PTR>(record->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(record->exStyle);
    case GWL_USERDATA:
        return record->userData;
    case DWLP_MSGRESULT:
        return record->dlgResult;
    case DWLP_DLGPROC:
        return reinterpret_cast<LONG_PTR>(record->dlgProc);
    case DWLP_USER:
        return record->dlgUser;
    default:
        return 0;
    }
}

// Returns the previous value, so 0 can mean a bad handle, an unsupported index or a value that was
// zero. GWL_HWNDPARENT can be read but not set here.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return 0;
    // Read before the switch, because ChangeStyle overwrites the value and its messages may even
    // end the window.
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, so the window keeps a callable one; the current procedure
        // is still returned.
        if (value)
            record->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_ID:
        record->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        ChangeStyle(hwnd, index, static_cast<DWORD>(value));
        break;
    case GWL_USERDATA:
        record->userData = value;
        break;
    case DWLP_MSGRESULT:
        record->dlgResult = value;
        break;
    case DWLP_DLGPROC:
        record->dlgProc = reinterpret_cast<DLGPROC>(value);
        break;
    case DWLP_USER:
        record->dlgUser = value;
        break;
    default:
        return 0;
    }
    return old;
}

// Applies z-order, then rectangle, then visibility, and sends WM_MOVE and WM_SIZE last, when the
// record already holds the final state. The messages are sent only for a real change. HWND_TOP is
// null, so a null insertAfter raises the window unless SWP_NOZORDER is given.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        PlaceInZOrder(*record, insertAfter);
        CWindowSurfaces::MarkDirty(*record);
    }
    RECT old = record->rect;
    RECT placed = old;
    // Moving keeps the size, and sizing then works from the moved corner. Old (10,10,50,30) moved
    // to 20,10 gives (20,10,60,30); a new size of 30 by 20 then gives (20,10,50,30).
    if (!(flags & SWP_NOMOVE))
        placed = RECT{x, y, x + old.Width(), y + old.Height()};
    if (!(flags & SWP_NOSIZE))
        placed = RECT{placed.left, placed.top, placed.left + std::max(0, width), placed.top + std::max(0, height)};
    bool moved = placed.left != old.left || placed.top != old.top;
    bool resized = placed.Width() != old.Width() || placed.Height() != old.Height();
    if (moved || resized) {
        // SWP_NOREDRAW skips only exposing the parent and invalidating the window; the surface is
        // still fitted and the frame drawn.
        bool redraw = !(flags & SWP_NOREDRAW) && (record->style & WS_VISIBLE);
        CWindowSurfaces::MarkDirty(*record);
        // The parent is given the old rectangle, since that is the area the window may have
        // uncovered.
        if (redraw)
            CWindowSurfaces::ExposeParent(*record, old);
        record->rect = placed;
        CWindowSurfaces::FitSurface(*record);
        CWindowSurfaces::DrawFrame(*record);
        CWindowSurfaces::MarkDirty(*record);
        // A pure move needs no repaint: the window's pixels live in its own surface and move with
        // it.
        if (redraw && resized)
            CWindowSurfaces::Invalidate(*record, nullptr, true);
        if (redraw)
            CWindowSurfaces::DropCoveredUpdate(*record);
    }
    // Visibility comes after placement, so showing fits the surface to the new rectangle. These
    // paths send no WM_SHOWWINDOW, unlike ShowWindow.
    if ((flags & SWP_SHOWWINDOW) && !(record->style & WS_VISIBLE))
        SetShown(*record, true);
    if ((flags & SWP_HIDEWINDOW) && (record->style & WS_VISIBLE))
        SetShown(*record, false);
    if (moved)
        System().Send(hwnd, WM_MOVE, 0, MAKELPARAM(placed.left, placed.top));
    // The WM_MOVE handler may have destroyed the window, so the record is fetched again before its
    // client area is measured.
    if (resized && (record = Tree().Find(hwnd))) {
        RECT client = Tree().ClientRect(*record);
        System().Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Every command except SW_HIDE simply shows the window. Only the window's own flag is compared, so
// a visible child of a hidden parent counts as visible, and asking for the present state sends
// nothing.
BOOL ShowWindow(HWND hwnd, int command)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return FALSE;
    bool wasVisible = record->style & WS_VISIBLE;
    bool show = command != SW_HIDE;
    if (show == wasVisible)
        return wasVisible;
    System().Send(hwnd, WM_SHOWWINDOW, show, 0);
    if ((record = Tree().Find(hwnd)))
        SetShown(*record, show);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    return record && Tree().IsShown(*record);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return FALSE;
    bool wasDisabled = record->style & WS_DISABLED;
    // Nothing to do when the state already matches: a disabled window (true) with enable FALSE
    // compares true with true and returns.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        record->style &= ~WS_DISABLED;
    } else {
        record->style |= WS_DISABLED;
        // Only capture held by this very window is released; a descendant keeps its own.
        if (System().Capture() == hwnd)
            ReleaseCapture();
    }
    System().Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* record = Tree().Find(hwnd);
    return record && !(record->style & WS_DISABLED);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || !rect)
        return FALSE;
    *rect = Tree().ScreenRect(*record);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || !rect)
        return FALSE;
    *rect = Tree().ClientRect(*record);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || !point)
        return FALSE;
    POINT origin = Tree().ClientOrigin(*record);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record || !point)
        return FALSE;
    POINT origin = Tree().ClientOrigin(*record);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A handle that is not found counts as the screen, with origin 0,0. The offset is the source
// origin minus the target origin: 30,40 minus 10,15 gives 20,25, so point 5,5 becomes 25,30.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT offset{0, 0};
    if (WindowRecord* record = Tree().Find(from)) {
        POINT origin = Tree().ClientOrigin(*record);
        offset = POINT{origin.x, origin.y};
    }
    if (WindowRecord* record = Tree().Find(to)) {
        POINT origin = Tree().ClientOrigin(*record);
        offset = POINT{offset.x - origin.x, offset.y - origin.y};
    }
    // A null array is allowed and leaves just the offset to be returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
    // Each part is cut to 16 bits, so a negative offset must be read back as a signed word: -5
    // travels as 0xFFFB.
    return static_cast<int>(MAKELONG(static_cast<WORD>(offset.x), static_cast<WORD>(offset.y)));
}

// Goes through WM_SETTEXT instead of writing the record, so a control's procedure can react to its
// new text.
BOOL SetWindowTextW(HWND hwnd, const WCHAR* text)
{
    return IsWindow(hwnd) && System().Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
}

int GetWindowTextW(HWND hwnd, WCHAR* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    // Terminated beforehand, so a procedure that ignores WM_GETTEXT leaves an empty string rather
    // than old memory.
    buffer[0] = 0;
    return static_cast<int>(
        System().Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    return static_cast<int>(System().Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

WString GetWindowTextString(HWND hwnd)
{
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return WString();
    // One extra place holds the terminating zero, and the resize removes it: for "Open" the length
    // is 4, the buffer 5, and 4 characters are kept. If fewer were copied, the text shrinks to
    // those.
    WString text(static_cast<size_t>(length) + 1, u'\0');
    int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(0, copied)));
    return text;
}

// Fallback for messages a window procedure does not handle itself. It keeps the text in the record
// and gives the answers creation, closing and hit testing depend on.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = Tree().Find(hwnd);
    if (!record)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        // Must be non-zero, or CreateWindowExW would refuse windows that leave this message to the
        // default.
        return TRUE;
    case WM_SETTEXT:
        record->text = lParam ? WString(reinterpret_cast<const WCHAR*>(lParam)) : WString();
        return TRUE;
    case WM_GETTEXT:
        if (!lParam || wParam == 0)
            return 0;
        return static_cast<LRESULT>(WStrCopy(reinterpret_cast<WCHAR*>(lParam), wParam, record->text));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(record->text.size());
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Nothing is drawn between the two calls; they carry a window without paint code of its
        // own through a complete paint cycle.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return DefaultCtlColor(message, reinterpret_cast<HDC>(wParam));
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return proc(hwnd, message, wParam, lParam);
}

// An invalid handle changes nothing and returns the present holder. The new holder is stored
// before the old one is told, so its WM_CAPTURECHANGED handler already sees the new state.
HWND SetCapture(HWND hwnd)
{
    HWND previous = System().Capture();
    if (!IsWindow(hwnd) || previous == hwnd)
        return previous;
    System().SetCaptureWindow(hwnd);
    if (IsWindow(previous))
        System().Send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

// Clears the capture before sending WM_CAPTURECHANGED, so GetCapture gives null inside the
// handler. Without a holder it sends nothing and still returns TRUE.
BOOL ReleaseCapture()
{
    HWND previous = System().Capture();
    System().SetCaptureWindow(nullptr);
    if (IsWindow(previous))
        System().Send(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    HWND capture = System().Capture();
    return IsWindow(capture) ? capture : nullptr;
}

// A null handle removes the focus. The new focus is stored first, then the old window hears
// WM_KILLFOCUS and the new one WM_SETFOCUS, each with the other's handle. A null result means a
// bad handle or no earlier focus.
HWND SetFocus(HWND hwnd)
{
    HWND previous = GetFocus();
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    if (previous == hwnd)
        return previous;
    System().SetFocusWindow(hwnd);
    if (previous)
        System().Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd)
        System().Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

// A stored handle whose window is gone is reported as null, which lets SetFocus send to the result
// without another check.
HWND GetFocus()
{
    HWND focus = System().Focus();
    return IsWindow(focus) ? focus : nullptr;
}
