#pragma once

#include "platform/framework/CMessageMap.h"
#include "platform/framework/CObject.h"
#include "platform/win/Dialog.h"
#include "platform/win/Painting.h"
#include "platform/win/Window.h"

class CDataExchange;
class CDC;
class CFont;

// A framework window: an object tied to one window handle. Messages reach the object through its
// message map (the most derived class's map first, then its bases'); what no entry handles goes on
// to the window's original procedure (Default). Notifications from a control (WM_COMMAND, WM_NOTIFY,
// WM_CTLCOLOR..., WM_DRAWITEM) are first offered to the control's own object (OnChildNotify); once it
// handles them the parent's map does not see them.
class CWnd : public CObject {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys a window that still exists.
    ~CWnd() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }

    // The object tied to a window: its own, or else a temporary one the framework keeps until the
    // window is destroyed. Null for a null or stale handle.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);

    bool Attach(HWND hwnd);
    HWND Detach();
    // Ties the object to an existing window and routes its messages through the object; the window's
    // procedure becomes the default handling. PreSubclassWindow runs first. False when the object
    // already has a window, or the window already has an object.
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL CreateEx(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message the parent offers back to this control: the reflected entries of its map.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual const CMessageMap* GetMessageMap() const;
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now.
    LRESULT Default();
    // The number of the message being handled now (0 outside a handler).
    UINT GetCurrentMessage() const { return m_current.message; }

    // Control exchange and data exchange.
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Default handlers, for a derived handler that lets the default handling run afterwards.
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnLButtonDown(UINT, POINT) { Default(); }
    void OnLButtonUp(UINT, POINT) { Default(); }
    void OnLButtonDblClk(UINT, POINT) { Default(); }
    void OnMouseMove(UINT, POINT) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnClose() { Default(); }
    void OnHScroll(UINT, UINT, CWnd*) { Default(); }
    void OnVScroll(UINT, UINT, CWnd*) { Default(); }
    void OnSettingChange(UINT, const WCHAR*) { Default(); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

    // The window calls, for this window.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    // Removes and adds style bits; with flags, the window is re-placed with them (SWP_FRAMECHANGED).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(RECT* rect) const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetWindowText(WStringView text);
    WString GetWindowText() const { return GetWindowTextString(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    CWnd* SetCapture();
    HDC GetDC() { return ::GetDC(m_hWnd); }
    int ReleaseDC(HDC hdc) { return ::ReleaseDC(m_hWnd, hdc); }

    HWND m_hWnd = nullptr;

protected:
    // Runs after the object is tied to a window by subclassing, before its messages come here.
    virtual void PreSubclassWindow() {}
    // Runs after the window's last message (WM_NCDESTROY), when the object no longer has a window.
    virtual void PostNcDestroy() {}

    // The window's procedure before the framework took it over: the default handling.
    WNDPROC m_pfnSuper = nullptr;

    // Makes the next window created on this thread this object's window, tied before its first message;
    // ClearHook forgets it when no window was made.
    void HookNextWindow();
    static void ClearHook();

private:
    friend LRESULT FrameworkWindowProc(HWND, UINT, WPARAM, LPARAM);
    bool ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    CurrentMessage m_current;
};

// The procedure of every window the framework has taken over.
LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
