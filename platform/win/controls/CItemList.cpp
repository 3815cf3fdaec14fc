/*
 * Keeps the rows in one vector in which a row's place is its index, so adding or removing shifts
 * the rows behind it. An owner that stores an index must correct it after such a call, as
 * CListBoxControl does with its selection.
 */
#include "platform/win/controls/CItemList.h"

#include "platform/base/AsciiCase.h"

#include <algorithm>

int CItemList::Add(WStringView text, bool sorted)
{
    auto at = m_items.end();
    if (sorted)
        at = std::upper_bound(m_items.begin(), m_items.end(), text,
                              [](WStringView t, const Item& item) { return CompareIgnoringCase(t, item.text) < 0; });
    at = m_items.insert(at, Item{WString(text), 0});
    return static_cast<int>(at - m_items.begin());
}

int CItemList::Insert(int index, WStringView text)
{
    if (index < -1 || index > Count())
        return -1;
    if (index == -1)
        index = Count();
    m_items.insert(m_items.begin() + index, Item{WString(text), 0});
    return index;
}

bool CItemList::Remove(int index)
{
    if (!IsValid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

const WString& CItemList::Text(int index) const
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const WString kEmpty;
    return IsValid(index) ? m_items[index].text : kEmpty;
}

bool CItemList::SetData(int index, LPARAM data)
{
    if (!IsValid(index))
        return false;
    m_items[index].data = data;
    return true;
}

int CItemList::FindPrefix(int after, WStringView prefix) const
{
    int count = Count();
    for (int step = 1; step <= count; ++step) {
        // With 5 items and after 3, the order is 4, 0, 1, 2, 3: the starting item comes last and
        // can still be found. For -1 the first step gives 0. An empty list skips the loop, so
        // nothing is divided by zero.
        int index = ((after < 0 ? -1 : after) + step) % count;
        const WString& text = m_items[index].text;
        if (text.size() >= prefix.size() && EqualsIgnoringCase(WStringView(text).substr(0, prefix.size()), prefix))
            return index;
    }
    return -1;
}

LRESULT CItemList::CopyText(int index, LPARAM buffer) const
{
    if (!IsValid(index) || !buffer)
        return -1;
    const WString& text = m_items[index].text;
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    text.copy(out, text.size());
    out[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}
