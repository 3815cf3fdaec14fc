#pragma once

#include "platform/base/Color.h"
#include "platform/gfx/CGdiDrawingObject.h"

#include <memory>

// A solid brush, the null brush, or a system-colour brush whose colour follows the system colour table.
class CGdiBrush : public CGdiDrawingObject {
public:
    static constexpr int kNoSysColor = -1;

    explicit CGdiBrush(COLORREF color) : CGdiDrawingObject(Kind::Brush), m_color(color) {}
    static std::shared_ptr<CGdiBrush> MakeNull();
    static std::shared_ptr<CGdiBrush> MakeSysColor(int index);

    bool IsNull() const { return m_null; }
    // The colour at this moment; meaningless for the null brush.
    COLORREF Color() const;

private:
    COLORREF m_color = 0;
    bool m_null = false;
    int m_sysColorIndex = kNoSysColor;
};
