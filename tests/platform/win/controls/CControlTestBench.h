#pragma once

#include "../CTestScreen.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/Window.h"
#include "platform/win/controls/BuiltInControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

// A parent window on a 240 x 320 test screen, on the virtual clock, that records the WM_COMMAND and
// WM_NOTIFY messages its controls send and answers their colour requests with one brush and one text
// colour. Tests make controls inside it, drive them by messages or by pen events on the screen, and
// read the pixels they painted.
class CControlTestBench : public ::testing::Test {
public:
    struct Command {
        int id;
        UINT code;
    };

    static constexpr COLORREF kParentBack = RGB(10, 200, 90);
    static constexpr COLORREF kParentText = RGB(120, 0, 160);

protected:
    void SetUp() override
    {
        s_bench = this;
        SetPlatformClock(&m_clock);
        AttachScreen(&m_screen);
        RegisterBuiltInControls();
        WNDCLASSW cls;
        cls.lpfnWndProc = ParentProc;
        cls.lpszClassName = u"ControlTestParent";
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&cls);
        m_brush = CreateSolidBrush(kParentBack);
        m_parent = CreateWindowExW(0, u"ControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                   nullptr, nullptr, nullptr);
    }

    void TearDown() override
    {
        KillTimer(nullptr, m_stepTimer);
        for (HWND hwnd : std::vector<HWND>(CWindowSystem::Instance().Tree().TopLevel()))
            DestroyWindow(hwnd);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        DeleteObject(m_brush);
        AttachScreen(nullptr);
        SetPlatformClock(nullptr);
        s_bench = nullptr;
    }

    HWND Child(const WCHAR* cls, const WCHAR* text, DWORD style, RECT at, int id)
    {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.Width(), at.Height(),
                               m_parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }

    // Dispatches what is waiting (pen events of the test screen included) until nothing is left.
    void Pump()
    {
        MSG msg;
        while (!m_screen.Idle() || PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                continue;
            DispatchMessageW(&msg);
        }
    }

    // A pen event at a point of the parent's client area (the parent sits at the screen's origin).
    void Pen(ScreenEventType type, int x, int y) { m_screen.Queue(type, x, y); }
    void Tap(int x, int y)
    {
        Pen(ScreenEventType::PenDown, x, y);
        Pen(ScreenEventType::PenUp, x, y);
        Pump();
    }

    // Runs the steps one by one from a timer, every 10 ms of the virtual clock, so that a test can act
    // inside a modal loop (a tracked menu, a message box, a file dialog) the way a person would.
    void ScheduleSteps(std::vector<std::function<void()>> steps)
    {
        m_steps.assign(steps.begin(), steps.end());
        KillTimer(nullptr, m_stepTimer);
        m_stepTimer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            if (!s_bench || s_bench->m_steps.empty()) {
                KillTimer(nullptr, id);
                return;
            }
            std::function<void()> step = std::move(s_bench->m_steps.front());
            s_bench->m_steps.pop_front();
            step();
        });
    }

    // A key pressed on the window that has the focus, posted as the window system delivers it; a test
    // outside a modal loop pumps afterwards.
    static void Key(UINT key) { PostMessageW(GetFocus(), WM_KEYDOWN, key, 1); }

    // A pixel of a window's client area as it was last painted.
    static COLORREF PixelOf(HWND hwnd, int x, int y)
    {
        UpdateWindow(hwnd);
        HDC hdc = GetDC(hwnd);
        COLORREF pixel = GetPixel(hdc, x, y);
        ReleaseDC(hwnd, hdc);
        return pixel;
    }

    // How many pixels of the client area rectangle are within `tolerance` of the colour in every channel
    // (text is smoothed, so its edges blend into the background).
    static int CountPixels(HWND hwnd, const RECT& area, COLORREF color, int tolerance = 0)
    {
        UpdateWindow(hwnd);
        HDC hdc = GetDC(hwnd);
        int n = 0;
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x)
                n += Near(GetPixel(hdc, x, y), color, tolerance);
        ReleaseDC(hwnd, hdc);
        return n;
    }

    // The smallest rectangle of the client area holding every pixel that is not `background`.
    static RECT InkBounds(HWND hwnd, const RECT& area, COLORREF background)
    {
        UpdateWindow(hwnd);
        HDC hdc = GetDC(hwnd);
        RECT ink{area.right, area.bottom, area.left, area.top};
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x)
                if (GetPixel(hdc, x, y) != background)
                    ink = RECT{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                               std::max(ink.bottom, y + 1)};
        ReleaseDC(hwnd, hdc);
        return ink.IsEmpty() ? RECT{} : ink;
    }

    static bool Near(COLORREF a, COLORREF b, int tolerance)
    {
        auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
        return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
               close(GetBValue(a), GetBValue(b));
    }

    std::deque<std::function<void()>> m_steps;
    UINT_PTR m_stepTimer = 0;
    std::vector<Command> m_commands;
    int m_ticks = 0; // WM_TIMER messages the parent received
    std::vector<UINT> m_notifyCodes;
    // Called for every WM_NOTIFY; its result is the message's result.
    std::function<LRESULT(NMHDR*)> m_onNotify;
    std::function<void(const DRAWITEMSTRUCT&)> m_onDrawItem;
    HWND m_parent = nullptr;
    CVirtualClock m_clock{SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}};
    CTestScreen m_screen{SIZE{240, 320}};

private:
    static LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        CControlTestBench* bench = s_bench;
        if (!bench)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_COMMAND:
            bench->m_commands.push_back({LOWORD(wParam), HIWORD(wParam)});
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            bench->m_notifyCodes.push_back(header->code);
            return bench->m_onNotify ? bench->m_onNotify(header) : 0;
        }
        case WM_TIMER:
            ++bench->m_ticks;
            return 0;
        case WM_DRAWITEM:
            if (bench->m_onDrawItem)
                bench->m_onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            SetBkColor(reinterpret_cast<HDC>(wParam), kParentBack);
            SetTextColor(reinterpret_cast<HDC>(wParam), kParentText);
            SetBkMode(reinterpret_cast<HDC>(wParam), OPAQUE);
            return reinterpret_cast<LRESULT>(bench->m_brush);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    static inline CControlTestBench* s_bench = nullptr;
    HBRUSH m_brush = nullptr;
};
