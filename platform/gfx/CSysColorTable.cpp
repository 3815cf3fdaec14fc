/*
 * Keeps one shared array of colours, filled from a constant scheme when the table is first used.
 * Get and Set go through the same range check, and Reset copies the whole scheme back, dropping
 * every colour set since.
 */
#include "platform/gfx/CSysColorTable.h"

namespace {

// Position is the index, so the order must follow the COLOR_ constants. A missing entry would
// still compile and leave the last one 0, which is black.
constexpr std::array<COLORREF, COLOR_COUNT> kDefaultScheme = {
    RGB(200, 200, 200), // COLOR_SCROLLBAR
    RGB(0, 82, 164),    // COLOR_BACKGROUND
    RGB(0, 82, 164),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 82, 164),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(214, 214, 214), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(224, 224, 224), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(232, 232, 232), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(214, 214, 214), // COLOR_STATIC
    RGB(0, 0, 0),       // COLOR_STATICTEXT
};

bool IsValidIndex(int index)
{
    // Tested while still signed: cast to size_t, -1 would become a huge index.
    return index >= 0 && index < COLOR_COUNT;
}

} // namespace

CSysColorTable& CSysColorTable::Instance()
{
    // Built on the first call, so other static objects can use it during their own construction.
    static CSysColorTable table;
    return table;
}

CSysColorTable::CSysColorTable()
{
    Reset();
}

COLORREF CSysColorTable::Get(int index) const
{
    return IsValidIndex(index) ? m_colors[static_cast<size_t>(index)] : RGB(0, 0, 0);
}

bool CSysColorTable::Set(int index, COLORREF color)
{
    if (!IsValidIndex(index))
        return false;
    // Clears the top byte: 0x01123456 is stored as 0x00123456.
    m_colors[static_cast<size_t>(index)] = color & 0x00FFFFFF;
    return true;
}

void CSysColorTable::Reset()
{
    m_colors = kDefaultScheme;
}
