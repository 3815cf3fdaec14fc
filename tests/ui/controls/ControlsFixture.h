#pragma once

#include "../../platform/win/controls/CControlTestBench.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/MessageMapEntries.h"

#include <vector>

// The control test bench's parent window taken over by the framework, as a dialog is: the program's
// controls find their object's parent there (reflection of their own notifications included), and
// what the framework leaves over goes on to the bench, which records it. The scroll messages that
// sliders send are recorded here.
class CFrameworkParent : public CWnd {
public:
    struct Scroll {
        UINT message;
        UINT code;
        UINT pos;
        HWND from;
    };

    const CMessageMap* GetMessageMap() const override
    {
        static const CMessageMap map(CWnd::GetMessageMap(), {
                                                                msg::Message(WM_HSCROLL, &CFrameworkParent::OnScroll),
                                                                msg::Message(WM_VSCROLL, &CFrameworkParent::OnScroll),
                                                            });
        return &map;
    }

    std::vector<Scroll> scrolls;

private:
    LRESULT OnScroll(WPARAM wParam, LPARAM lParam)
    {
        scrolls.push_back({GetCurrentMessage(), LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
};

class ControlsFixture : public CControlTestBench {
protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        ASSERT_TRUE(m_frame.SubclassWindow(m_parent));
    }
    void TearDown() override
    {
        CControlTestBench::TearDown();
        ResetSysColors();
    }

    CFrameworkParent m_frame;
};
