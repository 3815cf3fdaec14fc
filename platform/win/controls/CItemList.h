#pragma once

#include "platform/base/WString.h"
#include "platform/win/WinDefs.h"

#include <vector>

// The strings of a list box or combo box, each with a value of the owner's, kept in the order given
// or sorted. Sorting compares without regard to case and puts a string after the equal ones already
// there, so equal strings keep the order they were added in.
class CItemList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsValid(int index) const { return index >= 0 && index < Count(); }

    // The index the string went to.
    int Add(WStringView text, bool sorted);
    // -1 appends; -1 is returned when index is beyond the end.
    int Insert(int index, WStringView text);
    bool Remove(int index);
    void Clear() { m_items.clear(); }

    // An empty text for an index that is not valid.
    const WString& Text(int index) const;
    LPARAM Data(int index) const { return IsValid(index) ? m_items[index].data : 0; }
    bool SetData(int index, LPARAM data);

    // The first item after `after` (-1: from the start, wrapping round) whose text begins with prefix,
    // regardless of case; -1 when none does.
    int FindPrefix(int after, WStringView prefix) const;

    // Copies an item's text into a caller's buffer for the list messages (LB_GETTEXT, CB_GETLBTEXT),
    // whose callers size it by the text length message. The length, or -1 for a bad index.
    LRESULT CopyText(int index, LPARAM buffer) const;

private:
    struct Item {
        WString text;
        LPARAM data = 0;
    };
    std::vector<Item> m_items;
};
