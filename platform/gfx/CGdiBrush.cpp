/*
 * Makes null and system-colour brushes; Color looks a system colour up at each call, so existing
 * brushes follow later changes to the table.
 */
#include "platform/gfx/CGdiBrush.h"

#include "platform/gfx/CSysColorTable.h"

std::shared_ptr<CGdiBrush> CGdiBrush::MakeNull()
{
    auto brush = std::make_shared<CGdiBrush>(0);
    brush->m_null = true;
    return brush;
}

std::shared_ptr<CGdiBrush> CGdiBrush::MakeSysColor(int index)
{
    auto brush = std::make_shared<CGdiBrush>(0);
    brush->m_sysColorIndex = index;
    return brush;
}

COLORREF CGdiBrush::Color() const
{
    if (m_sysColorIndex != kNoSysColor)
        return CSysColorTable::Instance().Get(m_sysColorIndex);
    return m_color;
}
