/*
 * Keeps the drawing objects and device contexts that handles name, and creates the stock objects
 * when first used. One counter numbers both maps, so objects and contexts draw their handles from
 * the same sequence. Objects are shared and may outlive their entry, while contexts belong to the
 * table alone. Stock objects are marked permanent, which RemoveObject respects.
 */
#include "platform/gfx/CGdiHandleTable.h"

#include "platform/gfx/CFontLibrary.h"

namespace {

// The stock font: the handheld's dialog face at its 8-point size.
LOGFONTW StockLogFont()
{
    LOGFONTW font;
    // Negative, so it asks for an em of 11 pixels: 8 points at 96 dpi are 10.67.
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    // The range includes the terminating zero, so the name ends properly in the buffer.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

} // namespace

CGdiHandleTable& CGdiHandleTable::Instance()
{
    static CGdiHandleTable table;
    return table;
}

// The order matters: the defaults at the end are looked up through stock handles, so those must be
// filled first.
CGdiHandleTable::CGdiHandleTable()
{
    auto brush = [](COLORREF c) { return std::make_shared<CGdiBrush>(c); };
    m_stock[WHITE_BRUSH] = AddPermanent(brush(RGB(255, 255, 255)));
    m_stock[LTGRAY_BRUSH] = AddPermanent(brush(RGB(192, 192, 192)));
    m_stock[GRAY_BRUSH] = AddPermanent(brush(RGB(128, 128, 128)));
    m_stock[DKGRAY_BRUSH] = AddPermanent(brush(RGB(64, 64, 64)));
    m_stock[BLACK_BRUSH] = AddPermanent(brush(RGB(0, 0, 0)));
    m_stock[NULL_BRUSH] = AddPermanent(CGdiBrush::MakeNull());
    m_stock[WHITE_PEN] = AddPermanent(std::make_shared<CGdiPen>(PS_SOLID, 1, RGB(255, 255, 255)));
    m_stock[BLACK_PEN] = AddPermanent(std::make_shared<CGdiPen>(PS_SOLID, 1, RGB(0, 0, 0)));
    m_stock[NULL_PEN] = AddPermanent(std::make_shared<CGdiPen>(PS_NULL, 1, RGB(0, 0, 0)));
    const LOGFONTW logFont = StockLogFont();
    // Both font handles share one face and its glyph cache. Without a usable face neither entry is
    // set here.
    if (auto face = CFontLibrary::Instance().Realize(logFont)) {
        m_stock[SYSTEM_FONT] = AddPermanent(std::make_shared<CGdiFont>(logFont, face));
        m_stock[DEFAULT_GUI_FONT] = AddPermanent(std::make_shared<CGdiFont>(logFont, face));
    }
    for (int i = 0; i < COLOR_COUNT; ++i)
        m_sysColorBrushes[static_cast<size_t>(i)] = AddPermanent(CGdiBrush::MakeSysColor(i));

    // The default bitmap is a single monochrome pixel. Each default pairs a handle with its
    // object.
    const Handle defaultBitmap = AddPermanent(std::make_shared<CGdiBitmap>(1, 1, 1));
    m_defaults.bitmap = {defaultBitmap, Find<CGdiBitmap>(defaultBitmap, CGdiDrawingObject::Kind::Bitmap)};
    m_defaults.pen = {m_stock[BLACK_PEN], Find<CGdiPen>(m_stock[BLACK_PEN], CGdiDrawingObject::Kind::Pen)};
    m_defaults.brush = {m_stock[WHITE_BRUSH], Find<CGdiBrush>(m_stock[WHITE_BRUSH], CGdiDrawingObject::Kind::Brush)};
    m_defaults.font = {m_stock[SYSTEM_FONT], Find<CGdiFont>(m_stock[SYSTEM_FONT], CGdiDrawingObject::Kind::Font)};
}

CGdiHandleTable::Handle CGdiHandleTable::AddPermanent(std::shared_ptr<CGdiDrawingObject> object)
{
    const Handle handle = m_next++;
    m_objects.emplace(handle, Entry{std::move(object), true});
    return handle;
}

CGdiHandleTable::Handle CGdiHandleTable::AddObject(std::shared_ptr<CGdiDrawingObject> object)
{
    const Handle handle = m_next++;
    m_objects.emplace(handle, Entry{std::move(object), false});
    return handle;
}

// Returns a reference of its own, so the object stays alive for the caller even if the handle is
// removed meanwhile. An unknown handle gives null.
std::shared_ptr<CGdiDrawingObject> CGdiHandleTable::FindObject(Handle handle) const
{
    auto found = m_objects.find(handle);
    return found == m_objects.end() ? nullptr : found->second.object;
}

bool CGdiHandleTable::RemoveObject(Handle handle)
{
    auto found = m_objects.find(handle);
    if (found == m_objects.end())
        return false;
    // Removing a permanent object reports success but keeps it, so its handle goes on working. For
    // others just the table's reference is dropped; an object still held elsewhere lives on.
    if (!found->second.permanent)
        m_objects.erase(found);
    return true;
}

CGdiHandleTable::Handle CGdiHandleTable::AddContext(std::unique_ptr<CDeviceContext> dc)
{
    const Handle handle = m_next++;
    m_contexts.emplace(handle, std::move(dc));
    return handle;
}

// The pointer is borrowed and dangles once RemoveContext has destroyed the context.
CDeviceContext* CGdiHandleTable::FindContext(Handle handle) const
{
    auto found = m_contexts.find(handle);
    return found == m_contexts.end() ? nullptr : found->second.get();
}

bool CGdiHandleTable::RemoveContext(Handle handle)
{
    return m_contexts.erase(handle) != 0;
}

CGdiHandleTable::Handle CGdiHandleTable::Stock(int index) const
{
    // The negative test must come first, as the cast would turn a negative index into a huge one.
    // Out of range gives handle 0.
    if (index < 0 || static_cast<size_t>(index) >= m_stock.size())
        return 0;
    return m_stock[static_cast<size_t>(index)];
}

CGdiHandleTable::Handle CGdiHandleTable::SysColorBrush(int index) const
{
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    return m_sysColorBrushes[static_cast<size_t>(index)];
}
