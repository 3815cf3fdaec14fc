/*
 * Ties window handles to objects and routes window messages through them. Two maps keyed by handle
 * hold the ties: one points to attached objects, the other owns the temporaries. A message enters
 * at FrameworkWindowProc, passes through WindowProc to OnWndMsg, and falls to DefWindowProc when
 * no entry takes it. Creation depends on a pending pointer that the creation hook consumes, so
 * HookNextWindow must come just before the window is made.
 */
#include "platform/framework/CWnd.h"

#include "platform/framework/CDataExchange.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CWinApp.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"

#include <memory>
#include <unordered_map>

namespace {
const CRuntimeClass kWndClass("CWnd", CObject::ThisClass());

// The objects tied to windows for good, and the temporaries FromHandle makes for the others.
std::unordered_map<HWND, CWnd*>& Permanent()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary()
{
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

CWnd* g_pendingWindow = nullptr;

// The application's main window pointer never outlives the window or the object it names.
void ForgetAsMainWindow(const CWnd* wnd)
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == wnd)
        app->m_pMainWnd = nullptr;
}

// The framework follows every window's creation and destruction, once installed.
void InstallHooks()
{
    // Each path that adds to either map comes through here first, so the destroy hook is in place
    // before there is an entry to remove.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    CWindowSystem::Instance().SetCreationHook([](HWND hwnd) {
        CWnd* pending = g_pendingWindow;
        // Cleared before subclassing, so a window created from inside PreSubclassWindow does not
        // claim the same object.
        g_pendingWindow = nullptr;
        if (pending)
            pending->SubclassWindow(hwnd);
    });
    CWindowSystem::Instance().SetDestroyHook([](HWND hwnd) {
        Temporary().erase(hwnd);
        Permanent().erase(hwnd);
    });
}
} // namespace

const CRuntimeClass* CWnd::ThisClass()
{
    return &kWndClass;
}

CWnd::~CWnd()
{
    ForgetAsMainWindow(this);
    // A temporary is not in the permanent map, so deleting it leaves its window alone. The derived
    // part of the object is already gone here, so messages sent during the destruction meet CWnd's
    // own virtuals and empty map.
    if (m_hWnd && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!::IsWindow(hwnd))
        return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd))
        return wnd;
    InstallHooks();
    std::unique_ptr<CWnd>& temporary = Temporary()[hwnd];
    if (!temporary) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = hwnd;
    }
    return temporary.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

// Records the tie only; replacing the window's procedure is SubclassWindow's part.
bool CWnd::Attach(HWND hwnd)
{
    if (m_hWnd || !::IsWindow(hwnd) || FromHandlePermanent(hwnd))
        return false;
    InstallHooks();
    // Deletes the temporary for this handle, so a pointer FromHandle gave out earlier must not be
    // used after this.
    Temporary().erase(hwnd);
    Permanent()[hwnd] = this;
    m_hWnd = hwnd;
    return true;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    auto it = Permanent().find(hwnd);
    // The entry may belong to another object or be absent, as for a temporary; only this object's
    // own tie is removed.
    if (it != Permanent().end() && it->second == this)
        Permanent().erase(it);
    m_hWnd = nullptr;
    return hwnd;
}

bool CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return false;
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWL_WNDPROC));
    // A window already running FrameworkWindowProc keeps it and nothing is stored: as m_pfnSuper
    // it would make the default handling call itself without end.
    if (previous != FrameworkWindowProc) {
        m_pfnSuper = previous;
        SetWindowLongPtrW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FrameworkWindowProc));
    }
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A missing item gives a null handle, which Attach refuses, so the result is false.
    return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow()
{
    // Must come before Detach, which clears the m_hWnd used here.
    if (m_pfnSuper)
        SetWindowLongPtrW(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::HookNextWindow()
{
    InstallHooks();
    g_pendingWindow = this;
}

void CWnd::ClearHook()
{
    g_pendingWindow = nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    HookNextWindow();
    // The id travels in the menu argument, where CreateWindowExW takes a child window's id.
    HWND hwnd = CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top, rect.Width(), rect.Height(),
                                parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                                nullptr, param);
    ClearHook();
    // The hook must have tied this very object: one that already had a window keeps it, and the
    // result is FALSE.
    return hwnd && m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler can cause another message to this object before it returns. Saving the outer one
    // lets a later Default still forward the right message.
    CurrentMessage outer = m_current;
    m_current = CurrentMessage{message, wParam, lParam};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    // Writes to the object after its handler has returned, so the object must still exist then.
    m_current = outer;
    return result;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam, result);
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    // Colour messages carry the control's handle in lParam, whereas WM_DRAWITEM keeps it inside
    // the structure lParam points to.
    if (IsCtlColorMessage(message) &&
        ReflectChildNotify(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result))
        return true;
    if (message == WM_DRAWITEM && lParam &&
        ReflectChildNotify(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem, message, wParam, lParam, result))
        return true;
    const CMessageMap::Entry* entry = GetMessageMap()->Find(CMessageMap::Kind::Message, message, 0, 0);
    if (!entry)
        return false;
    *result = entry->handler(*this, wParam, lParam);
    return true;
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Null for a menu command, which has no control to ask first.
    auto control = reinterpret_cast<HWND>(lParam);
    if (control && ReflectChildNotify(control, WM_COMMAND, wParam, lParam, result))
        return true;
    // The low word is the id and the high word the code: wParam 0x000103E8 looks for id 1000 with
    // code 1.
    const CMessageMap::Entry* entry =
        GetMessageMap()->Find(CMessageMap::Kind::Command, WM_COMMAND, LOWORD(wParam), HIWORD(wParam));
    if (!entry)
        return false;
    *result = entry->handler(*this, wParam, lParam);
    return true;
}

bool CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return false;
    if (ReflectChildNotify(header->hwndFrom, WM_NOTIFY, wParam, lParam, result))
        return true;
    // Unlike WM_COMMAND, the id and code come from the header, not from wParam.
    const CMessageMap::Entry* entry =
        GetMessageMap()->Find(CMessageMap::Kind::Notify, WM_NOTIFY, static_cast<UINT>(header->idFrom), header->code);
    if (!entry)
        return false;
    *result = entry->handler(*this, wParam, lParam);
    return true;
}

bool CWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Temporaries are left out: each is a plain CWnd with an empty map and could handle nothing.
    CWnd* control = FromHandlePermanent(child);
    // A dialog's own colour message names the dialog itself; it belongs to the ordinary entries,
    // not the reflected ones.
    if (!control || control == this)
        return false;
    return control->OnChildNotify(message, wParam, lParam, result);
}

bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The handler runs as if the control had received the message itself.
    CurrentMessage outer = m_current;
    m_current = CurrentMessage{message, wParam, lParam};
    bool handled = HandleReflected(message, wParam, lParam, result);
    m_current = outer;
    return handled;
}

bool CWnd::HandleReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The id is passed as 0 because the control is itself the sender; for commands and
    // notifications the code still selects the entry.
    const CMessageMap::Entry* entry = nullptr;
    if (message == WM_COMMAND)
        entry = GetMessageMap()->Find(CMessageMap::Kind::ReflectedCommand, message, 0, HIWORD(wParam));
    else if (message == WM_NOTIFY)
        entry = GetMessageMap()->Find(CMessageMap::Kind::ReflectedNotify, message, 0,
                                      reinterpret_cast<const NMHDR*>(lParam)->code);
    else
        entry = GetMessageMap()->Find(CMessageMap::Kind::Reflected, message, 0, 0);
    if (!entry)
        return false;
    *result = entry->handler(*this, wParam, lParam);
    return true;
}

const CMessageMap* CWnd::GetMessageMap() const
{
    // The root of the map chain, with no base and no entries, shared by all objects that do not
    // override this.
    static const CMessageMap map(nullptr, {});
    return &map;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_pfnSuper ? m_pfnSuper : DefWindowProcW, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Uses the saved parameters, so changes a handler makes to its own arguments do not reach the
    // default handling.
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate != FALSE);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 0x5, remove 0x4 and add 0x6
    // give 0x7.
    DWORD changed = (style & ~remove) | add;
    // FALSE means the bits were already as asked; the window is then not re-placed, even with
    // flags given.
    if (changed == style)
        return FALSE;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    // Null means the top of the z-order, which counts only when flags lack SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, width, height, flags);
}

void CWnd::ClientToScreen(RECT* rect) const
{
    // Treats the rectangle as two corner points, so RECT must be laid out like two POINTs. With
    // the client origin at screen (100, 50), the corners (0, 0) and (20, 10) become (100, 50) and
    // (120, 60).
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

void CWnd::SetWindowText(WStringView text)
{
    // A view need not end in a terminator, so the copy supplies one.
    WString copy(text);
    SetWindowTextW(m_hWnd, copy.c_str());
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? HFONT(*font) : nullptr), redraw);
}

HFONT CWnd::GetFont() const
{
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // For a subclassed window this comes back through WindowProc before it returns, whereas
    // PostMessage only queues.
    return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return PostMessageW(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapseMs, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

CWnd* CWnd::SetCapture()
{
    // The window that held the capture before, possibly as a temporary object; null when there was
    // none.
    return FromHandle(::SetCapture(m_hWnd));
}

LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // The object may have been detached while the window still runs this procedure, so default
    // handling takes over.
    if (!wnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message != WM_NCDESTROY)
        return wnd->WindowProc(message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Cleared so that the object, if tied to another window later, does not call this one's old
    // procedure.
    wnd->m_pfnSuper = nullptr;
    ForgetAsMainWindow(wnd);
    wnd->Detach();
    // Must stay the last use of wnd here, as an override could delete the object.
    wnd->PostNcDestroy();
    return result;
}
