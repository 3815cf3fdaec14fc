#pragma once

#include "platform/win/WinDefs.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CWnd;

// A class's message map: a table of entries, each binding one kind of message to a handler, and the
// map of the base class, searched when no entry of this class matches. Entries are made by the typed
// builders of MessageMapEntries.h, which unpack each message's parameters once.
class CMessageMap {
public:
    enum class Kind {
        Message,          // a window message (a range of message numbers)
        Command,          // WM_COMMAND from a control id range with one notification code
        Notify,           // WM_NOTIFY from a control id range with one notification code
        Reflected,        // a message a control's parent offers back to the control (WM_CTLCOLOR..., WM_DRAWITEM)
        ReflectedCommand, // the control's own WM_COMMAND notification with one code
        ReflectedNotify,  // the control's own WM_NOTIFY with one code
    };
    // Handles the message for the window; the result is the message's result.
    using Handler = std::function<LRESULT(CWnd&, WPARAM, LPARAM)>;

    struct Entry {
        Kind kind = Kind::Message;
        UINT messageFirst = 0;
        UINT messageLast = 0;
        UINT idFirst = 0;
        UINT idLast = 0;
        UINT code = 0;
        Handler handler;
    };

    CMessageMap(const CMessageMap* base, std::initializer_list<Entry> entries) : m_base(base), m_entries(entries) {}

    // The first entry, in this map or a base's, for the message of that kind (id and code where the
    // kind has them).
    const Entry* Find(Kind kind, UINT message, UINT id, UINT code) const;
    const CMessageMap* Base() const { return m_base; }

private:
    static bool Matches(const Entry& entry, Kind kind, UINT message, UINT id, UINT code);

    const CMessageMap* m_base;
    std::vector<Entry> m_entries;
};
