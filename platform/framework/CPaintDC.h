#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

// The paint context of a WM_PAINT handler (BeginPaint ... EndPaint): clipped to what needs repainting,
// which it validates. m_ps.rcPaint is that part in client pixels.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
