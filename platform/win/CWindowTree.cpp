/*
 * Keeps the window records in a map that owns them, while the tree itself is made of handles: each
 * record names its parent and lists its children, and a window whose parent is not found belongs
 * to m_topLevel. Walks go through Find, so a handle that no longer resolves ends a climb and is
 * skipped on the way down. Geometry climbs from a window to its root; painting and hit testing
 * descend, the first from bottom to top, the second from top to bottom.
 */
#include "platform/win/CWindowTree.h"

#include "platform/win/Styles.h"

#include <algorithm>

HWND CWindowTree::Add(std::unique_ptr<WindowRecord> record)
{
    HWND hwnd = reinterpret_cast<HWND>(m_nextHandle++);
    record->handle = hwnd;
    // The reference is taken before the move empties record. The object itself stays where it is,
    // so pointers from Find hold until Remove. Its parent field must be set by now, since
    // SiblingsOf reads it.
    WindowRecord& added = *record;
    m_windows.emplace(hwnd, std::move(record));
    SiblingsOf(added).push_back(hwnd);
    return hwnd;
}

void CWindowTree::Remove(HWND hwnd)
{
    WindowRecord* record = Find(hwnd);
    if (!record)
        return;
    // Unlinking comes first because it still needs the record's parent, which the next line frees.
    std::erase(SiblingsOf(*record), hwnd);
    m_windows.erase(hwnd);
}

WindowRecord* CWindowTree::Find(HWND hwnd) const
{
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

std::vector<HWND>& CWindowTree::SiblingsOf(const WindowRecord& record)
{
    WindowRecord* parent = Find(record.parent);
    return parent ? parent->children : m_topLevel;
}

void CWindowTree::BringToTop(HWND hwnd)
{
    WindowRecord* record = Find(hwnd);
    if (!record)
        return;
    std::vector<HWND>& siblings = SiblingsOf(*record);
    std::erase(siblings, hwnd);
    siblings.push_back(hwnd);
}

void CWindowTree::SendToBottom(HWND hwnd)
{
    WindowRecord* record = Find(hwnd);
    if (!record)
        return;
    std::vector<HWND>& siblings = SiblingsOf(*record);
    std::erase(siblings, hwnd);
    siblings.insert(siblings.begin(), hwnd);
}

int CWindowTree::FrameWidth(const WindowRecord& record)
{
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so the comparison holds only for a border
    // without the dialog frame bit.
    bool plainBorder = (record.style & WS_CAPTION) == WS_BORDER;
    bool edge = (record.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0;
    return plainBorder || edge ? 1 : 0;
}

RECT CWindowTree::ScreenRect(const WindowRecord& record) const
{
    RECT rect = record.rect;
    if (const WindowRecord* parent = Find(record.parent)) {
        // ScreenRect and ClientOrigin call each other up the parent chain. A child at left 10 in a
        // bordered top-level window at left 100 gets 100 + 1 + 10 = 111.
        POINT origin = ClientOrigin(*parent);
        rect.Offset(origin.x, origin.y);
    }
    return rect;
}

POINT CWindowTree::ClientOrigin(const WindowRecord& record) const
{
    RECT rect = ScreenRect(record);
    int frame = FrameWidth(record);
    return POINT{rect.left + frame, rect.top + frame};
}

RECT CWindowTree::ClientRect(const WindowRecord& record) const
{
    int frame = FrameWidth(record);
    // Clamped because a window can be thinner than its frame: width 1 with a frame of 1 would give
    // -1.
    int width = std::max(0, record.rect.Width() - 2 * frame);
    int height = std::max(0, record.rect.Height() - 2 * frame);
    return RECT{0, 0, width, height};
}

bool CWindowTree::IsShown(const WindowRecord& record) const
{
    for (const WindowRecord* r = &record; r; r = Find(r->parent))
        if (!(r->style & WS_VISIBLE))
            return false;
    return true;
}

RECT CWindowTree::VisibleWindowArea(const WindowRecord& record, const RECT& screen) const
{
    if (!IsShown(record))
        return RECT{};
    RECT area = IntersectRects(ScreenRect(record), screen);
    // Each ancestor cuts the area further, so a grandchild reaching outside its grandparent is
    // clipped as well. An empty area ends the climb early.
    for (const WindowRecord* parent = Find(record.parent); parent && !area.IsEmpty(); parent = Find(parent->parent)) {
        RECT client = ClientRect(*parent);
        POINT origin = ClientOrigin(*parent);
        client.Offset(origin.x, origin.y);
        area = IntersectRects(area, client);
    }
    return area;
}

RECT CWindowTree::VisibleClientArea(const WindowRecord& record, const RECT& screen) const
{
    RECT client = ClientRect(record);
    POINT origin = ClientOrigin(record);
    client.Offset(origin.x, origin.y);
    return IntersectRects(client, VisibleWindowArea(record, screen));
}

void CWindowTree::ForEachInPaintOrder(const std::function<bool(WindowRecord&)>& visit) const
{
    // The loop runs over a copy because a visit may add, remove or restack windows, which would
    // invalidate iterators into m_topLevel. Windows added at top level meanwhile wait for the next
    // pass.
    std::vector<HWND> topLevel = m_topLevel;
    for (HWND hwnd : topLevel)
        if (!VisitSubtree(hwnd, visit))
            return;
}

bool CWindowTree::VisitSubtree(HWND hwnd, const std::function<bool(WindowRecord&)>& visit) const
{
    WindowRecord* record = Find(hwnd);
    // A handle removed since the list was copied is skipped; only a visit returning false stops
    // the whole walk.
    if (!record)
        return true;
    if (!visit(*record))
        return false;
    std::vector<HWND> children = record->children;
    for (HWND child : children)
        if (!VisitSubtree(child, visit))
            return false;
    return true;
}

HWND CWindowTree::WindowAt(POINT screenPoint) const
{
    return ChildAt(m_topLevel, screenPoint);
}

HWND CWindowTree::ChildAt(const std::vector<HWND>& windows, POINT screenPoint) const
{
    // Backwards through the list, since the last sibling is the topmost. A hidden window is passed
    // over with its whole subtree.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const WindowRecord* record = Find(*it);
        if (!record || !(record->style & WS_VISIBLE) || !ScreenRect(*record).Contains(screenPoint))
            continue;
        RECT client = ClientRect(*record);
        POINT origin = ClientOrigin(*record);
        client.Offset(origin.x, origin.y);
        // Children are clipped to the client area, so a point on the frame belongs to the window
        // itself even where a child's rectangle reaches under it.
        if (client.Contains(screenPoint))
            if (HWND child = ChildAt(record->children, screenPoint))
                return child;
        return *it;
    }
    return nullptr;
}

bool CWindowTree::IsAncestor(HWND ancestor, HWND hwnd) const
{
    // Compares parents only, so a window does not count as its own ancestor.
    for (const WindowRecord* r = Find(hwnd); r; r = Find(r->parent))
        if (r->parent == ancestor)
            return true;
    return false;
}
