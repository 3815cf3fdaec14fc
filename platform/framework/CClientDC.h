#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

// The device context of a window's client area for the object's lifetime (GetDC ... ReleaseDC).
// m_hDC is null when the window has none.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
