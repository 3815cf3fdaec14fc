#pragma once
// The typed builders of message map entries. Each takes a member function of the class whose map it
// goes into, with the parameters its message carries, unpacked here once:
//
//   const CMessageMap* CMainDlg::GetMessageMap() const
//   {
//       static const CMessageMap map(CColoredDlg::GetMessageMap(), {
//           msg::Command(1000, &CMainDlg::OnExit),
//           msg::Timer(&CMainDlg::OnTimer),
//       });
//       return &map;
//   }

#include "platform/framework/CDC.h"
#include "platform/framework/CMessageMap.h"
#include "platform/framework/CWnd.h"

namespace msg {

namespace detail {
inline CMessageMap::Entry Entry(CMessageMap::Kind kind, UINT first, UINT last, UINT idFirst, UINT idLast, UINT code,
                                CMessageMap::Handler handler)
{
    return CMessageMap::Entry{kind, first, last, idFirst, idLast, code, std::move(handler)};
}

inline CMessageMap::Entry OnMessage(UINT message, CMessageMap::Handler handler)
{
    return Entry(CMessageMap::Kind::Message, message, message, 0, 0, 0, std::move(handler));
}

inline POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// A device context the handler may use for the message's duration; the handle is not the handler's.
class CBorrowedDC : public CDC {
public:
    explicit CBorrowedDC(WPARAM hdc) { Attach(reinterpret_cast<HDC>(hdc)); }
    ~CBorrowedDC() override { Detach(); }
};

template <class T, class Handler> CMessageMap::Handler Bind(Handler handler)
{
    return [handler](CWnd& wnd, WPARAM wParam, LPARAM lParam) { return handler(static_cast<T&>(wnd), wParam, lParam); };
}
} // namespace detail

// Any message, with its parameters as they come.
template <class T> CMessageMap::Entry Message(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM))
{
    return detail::OnMessage(message, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM l) { return (t.*fn)(w, l); }));
}

template <class T> CMessageMap::Entry Paint(void (T::*fn)())
{
    return detail::OnMessage(WM_PAINT, detail::Bind<T>([fn](T& t, WPARAM, LPARAM) {
                                 (t.*fn)();
                                 return LRESULT(0);
                             }));
}

template <class T> CMessageMap::Entry EraseBkgnd(BOOL (T::*fn)(CDC*))
{
    return detail::OnMessage(WM_ERASEBKGND, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM) {
                                 detail::CBorrowedDC dc(w);
                                 return LRESULT((t.*fn)(&dc));
                             }));
}

template <class T> CMessageMap::Entry Timer(void (T::*fn)(UINT_PTR))
{
    return detail::OnMessage(WM_TIMER, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM) {
                                 (t.*fn)(w);
                                 return LRESULT(0);
                             }));
}

// Pen messages: key flags and the point in client pixels.
template <class T> CMessageMap::Entry Pen(UINT message, void (T::*fn)(UINT, POINT))
{
    return detail::OnMessage(message, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM l) {
                                 (t.*fn)(static_cast<UINT>(w), detail::PointOf(l));
                                 return LRESULT(0);
                             }));
}
template <class T> CMessageMap::Entry LButtonDown(void (T::*fn)(UINT, POINT))
{
    return Pen(WM_LBUTTONDOWN, fn);
}
template <class T> CMessageMap::Entry LButtonUp(void (T::*fn)(UINT, POINT))
{
    return Pen(WM_LBUTTONUP, fn);
}
template <class T> CMessageMap::Entry LButtonDblClk(void (T::*fn)(UINT, POINT))
{
    return Pen(WM_LBUTTONDBLCLK, fn);
}
template <class T> CMessageMap::Entry MouseMove(void (T::*fn)(UINT, POINT))
{
    return Pen(WM_MOUSEMOVE, fn);
}

template <class T> CMessageMap::Entry Size(void (T::*fn)(UINT, int, int))
{
    return detail::OnMessage(WM_SIZE, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM l) {
                                 (t.*fn)(static_cast<UINT>(w), LOWORD(static_cast<uintptr_t>(l)),
                                         HIWORD(static_cast<uintptr_t>(l)));
                                 return LRESULT(0);
                             }));
}

template <class T> CMessageMap::Entry Close(void (T::*fn)())
{
    return detail::OnMessage(WM_CLOSE, detail::Bind<T>([fn](T& t, WPARAM, LPARAM) {
                                 (t.*fn)();
                                 return LRESULT(0);
                             }));
}

// Scroll messages: the code, the position of the high word, and the window that sent it.
template <class T> CMessageMap::Entry Scroll(UINT message, void (T::*fn)(UINT, UINT, CWnd*))
{
    return detail::OnMessage(message, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM l) {
                                 (t.*fn)(LOWORD(w), HIWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)));
                                 return LRESULT(0);
                             }));
}
template <class T> CMessageMap::Entry HScroll(void (T::*fn)(UINT, UINT, CWnd*))
{
    return Scroll(WM_HSCROLL, fn);
}
template <class T> CMessageMap::Entry VScroll(void (T::*fn)(UINT, UINT, CWnd*))
{
    return Scroll(WM_VSCROLL, fn);
}

template <class T> CMessageMap::Entry SettingChange(void (T::*fn)(UINT, const WCHAR*))
{
    return detail::OnMessage(WM_SETTINGCHANGE, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM l) {
                                 (t.*fn)(static_cast<UINT>(w), reinterpret_cast<const WCHAR*>(l));
                                 return LRESULT(0);
                             }));
}

// Every WM_CTLCOLOR... message: the context, the control (or the dialog itself) and its kind
// (CTLCOLOR_MSGBOX 0 to CTLCOLOR_STATIC 6).
template <class T> CMessageMap::Entry CtlColor(HBRUSH (T::*fn)(CDC*, CWnd*, UINT))
{
    return detail::Entry(CMessageMap::Kind::Message, WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,
                         [fn](CWnd& wnd, WPARAM w, LPARAM l) -> LRESULT {
                             detail::CBorrowedDC dc(w);
                             UINT kind = wnd.GetCurrentMessage() - WM_CTLCOLORMSGBOX;
                             return reinterpret_cast<LRESULT>(
                                 (static_cast<T&>(wnd).*fn)(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(l)), kind));
                         });
}

template <class T> CMessageMap::Entry DrawItem(void (T::*fn)(int, DRAWITEMSTRUCT*))
{
    return detail::OnMessage(WM_DRAWITEM, detail::Bind<T>([fn](T& t, WPARAM w, LPARAM l) {
                                 (t.*fn)(static_cast<int>(w), reinterpret_cast<DRAWITEMSTRUCT*>(l));
                                 return LRESULT(TRUE);
                             }));
}

// WM_COMMAND from id with a notification code (CBN_SELCHANGE ...).
template <class T> CMessageMap::Entry CommandCode(UINT id, UINT code, void (T::*fn)())
{
    return detail::Entry(CMessageMap::Kind::Command, WM_COMMAND, WM_COMMAND, id, id, code,
                         detail::Bind<T>([fn](T& t, WPARAM, LPARAM) {
                             (t.*fn)();
                             return LRESULT(0);
                         }));
}

// WM_COMMAND from id with the code 0 (a click, a menu command).
template <class T> CMessageMap::Entry Command(UINT id, void (T::*fn)())
{
    return CommandCode(id, 0, fn);
}

// WM_NOTIFY from id with code; the handler sets the result.
template <class T> CMessageMap::Entry Notify(UINT id, UINT code, void (T::*fn)(NMHDR*, LRESULT*))
{
    return detail::Entry(CMessageMap::Kind::Notify, WM_NOTIFY, WM_NOTIFY, id, id, code,
                         detail::Bind<T>([fn](T& t, WPARAM, LPARAM l) {
                             LRESULT result = 0;
                             (t.*fn)(reinterpret_cast<NMHDR*>(l), &result);
                             return result;
                         }));
}

// The control's own WM_NOTIFY with code, offered back by its parent.
template <class T> CMessageMap::Entry ReflectNotify(UINT code, void (T::*fn)(NMHDR*, LRESULT*))
{
    return detail::Entry(CMessageMap::Kind::ReflectedNotify, WM_NOTIFY, WM_NOTIFY, 0, 0, code,
                         detail::Bind<T>([fn](T& t, WPARAM, LPARAM l) {
                             LRESULT result = 0;
                             (t.*fn)(reinterpret_cast<NMHDR*>(l), &result);
                             return result;
                         }));
}

// The control's own WM_COMMAND notification with code, offered back by its parent.
template <class T> CMessageMap::Entry ReflectCommand(UINT code, void (T::*fn)())
{
    return detail::Entry(CMessageMap::Kind::ReflectedCommand, WM_COMMAND, WM_COMMAND, 0, 0, code,
                         detail::Bind<T>([fn](T& t, WPARAM, LPARAM) {
                             (t.*fn)();
                             return LRESULT(0);
                         }));
}

// The parent's WM_CTLCOLOR... for this control, offered back: the context and the control's kind.
template <class T> CMessageMap::Entry ReflectCtlColor(HBRUSH (T::*fn)(CDC*, UINT))
{
    return detail::Entry(CMessageMap::Kind::Reflected, WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,
                         [fn](CWnd& wnd, WPARAM w, LPARAM) -> LRESULT {
                             detail::CBorrowedDC dc(w);
                             UINT kind = wnd.GetCurrentMessage() - WM_CTLCOLORMSGBOX;
                             return reinterpret_cast<LRESULT>((static_cast<T&>(wnd).*fn)(&dc, kind));
                         });
}

} // namespace msg
