#pragma once

#include "platform/sys/CRecordingSound.h"
#include "platform/sys/Clock.h"
#include "platform/win/IScreen.h"

#include <deque>

// A screen for the window system's tests: events are queued by the test, and waiting lets the
// platform clock run for the whole timeout, as a screen with no input would.
class CTestScreen final : public IScreen {
public:
    explicit CTestScreen(SIZE size) : m_size(size), m_backBuffer(size.cx, size.cy) {}

    SIZE Size() const override { return m_size; }
    CSurface& BackBuffer() override { return m_backBuffer; }
    void Present(const RECT& area) override { m_presented = UnionRects(m_presented, area); }
    bool NextEvent(uint32_t timeoutMs, ScreenEvent* event) override
    {
        if (m_events.empty()) {
            PlatformClock().Wait(timeoutMs == 0xFFFFFFFF ? 1000 : timeoutMs);
            return false;
        }
        *event = m_events.front();
        m_events.pop_front();
        return true;
    }
    ISoundOutput& Sound() override { return m_sound; }

    void Queue(ScreenEventType type, int x = 0, int y = 0)
    {
        ScreenEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        m_events.push_back(event);
    }
    void Turn(SIZE size)
    {
        m_size = size;
        m_backBuffer.Resize(size.cx, size.cy);
        Queue(ScreenEventType::Resize, size.cx, size.cy);
    }
    bool Idle() const { return m_events.empty(); }
    RECT Presented() const { return m_presented; }

private:
    SIZE m_size;
    CSurface m_backBuffer;
    CRecordingSound m_sound;
    std::deque<ScreenEvent> m_events;
    RECT m_presented;
};
