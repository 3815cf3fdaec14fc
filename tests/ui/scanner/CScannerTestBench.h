#pragma once

#include "tests/platform/win/controls/CControlTestBench.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/MessageMapEntries.h"

#include <vector>

// The control test bench with its parent window tied to a framework object, so that the parent offers
// its controls' notifications back to them (custom draw reaches the list control that way), and with
// the pen downs the parent receives recorded.
class CScannerTestBench : public CControlTestBench {
public:
    struct PenDown {
        UINT flags;
        POINT at;
    };

    class CRecordingParent : public CWnd {
    public:
        void OnLButtonDown(UINT flags, POINT at) { penDowns.push_back({flags, at}); }
        const CMessageMap* GetMessageMap() const override
        {
            static const CMessageMap map(CWnd::GetMessageMap(), {msg::LButtonDown(&CRecordingParent::OnLButtonDown)});
            return &map;
        }
        std::vector<PenDown> penDowns;
    };

protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        m_parentWnd.SubclassWindow(m_parent);
    }

    CRecordingParent m_parentWnd;
};
