#pragma once

#include "platform/win/WinDefs.h"

#include <map>

// The registered window classes by name. Names compare without regard to ASCII case, as the dialog
// templates and the controls spell them as they like.
class CWindowClassTable {
public:
    struct Entry {
        WNDCLASSW cls;
        WString name;
        WString menuName;
    };

    // False when the name is empty or already registered.
    bool Register(const WNDCLASSW& cls);
    bool Unregister(WStringView name);
    const Entry* Find(WStringView name) const;

private:
    static WString Key(WStringView name);
    std::map<WString, Entry> m_classes;
};
