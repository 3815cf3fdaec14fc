#pragma once

#include "platform/base/Color.h"
#include "platform/gfx/Gdi.h"

#include <array>

// The system colours, COLOR_SCROLLBAR to COLOR_STATICTEXT. The default scheme is a handheld's: white
// windows with black text, light grey buttons, and a blue active caption with white text.
class CSysColorTable {
public:
    static CSysColorTable& Instance();

    // An index outside the table reads black and cannot be set.
    COLORREF Get(int index) const;
    bool Set(int index, COLORREF color);
    void Reset();

private:
    CSysColorTable();

    std::array<COLORREF, COLOR_COUNT> m_colors{};
};
