#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

// The device context of a whole window, frame included, for the object's lifetime.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
