/*
 * Plays an input script in place of a real screen. NextEvent hands out queued events first, then
 * works off a pending wait, then runs script steps until one queues an event, starts a wait too
 * long for the caller's timeout or closes. Painting goes to m_backBuffer, and Present copies the
 * given area to m_shown, which is what a screenshot step saves.
 */
#include "platform/display/CHeadlessScreen.h"

#include "platform/gfx/CPngCodec.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "platform/sys/Clock.h"
#include "platform/win/controls/CWindowDump.h"

#include <algorithm>
#include <cstdio>

CHeadlessScreen::CHeadlessScreen(SIZE size, CInputScript script)
    : m_size(size), m_backBuffer(size.cx, size.cy), m_shown(size.cx, size.cy), m_script(std::move(script))
{
}

void CHeadlessScreen::Present(const RECT& area)
{
    // Cut to both buffers: a caller that resized the back buffer must not make the copy overrun.
    RECT clipped = IntersectRects(area, IntersectRects(m_backBuffer.Bounds(), m_shown.Bounds()));
    for (LONG y = clipped.top; y < clipped.bottom; ++y)
        std::copy_n(m_backBuffer.Row(y) + clipped.left, clipped.Width(), m_shown.Row(y) + clipped.left);
}

bool CHeadlessScreen::NextEvent(uint32_t timeoutMs, ScreenEvent* event)
{
    // The timeout is one budget for the whole call, shared by the waits of several script lines.
    // With a timeout of 100 and the lines wait 30, wait 50 and a tap, the call waits 80 ms and
    // returns the pen press.
    uint32_t budgetMs = timeoutMs;
    for (;;) {
        if (!m_pending.empty()) {
            *event = std::move(m_pending.front());
            m_pending.pop_front();
            return true;
        }
        // A wait longer than the budget is spread over calls: wait 250 with timeouts of 100 gives
        // false twice, with 150 and then 50 ms left, and the third call waits those 50 and goes on
        // with the script. A wait equal to the budget is finished in the same call.
        if (m_waitLeftMs > budgetMs) {
            PlatformClock().Wait(budgetMs);
            m_waitLeftMs -= budgetMs;
            return false;
        }
        if (m_waitLeftMs > 0) {
            PlatformClock().Wait(m_waitLeftMs);
            budgetMs -= m_waitLeftMs;
            m_waitLeftMs = 0;
        }
        // After the last line, or a close line, every call answers Close: the program is meant to end.
        if (m_closed || m_nextStep >= m_script.Steps().size()) {
            m_closed = true;
            *event = ScreenEvent{};
            event->type = ScreenEventType::Close;
            return true;
        }
        // The loop then looks at the queue and the wait again, since a step may queue several
        // events, one or none.
        RunStep(m_script.Steps()[m_nextStep++]);
    }
}

void CHeadlessScreen::RunStep(const ScriptStep& step)
{
    using Kind = ScriptStep::Kind;
    ScreenEvent event;
    switch (step.kind) {
    case Kind::Wait:
        // No time passes here: NextEvent spends it, so that it counts against the caller's
        // timeout.
        m_waitLeftMs = step.ms;
        break;
    case Kind::Tap:
        QueuePen(ScreenEventType::PenDown, step);
        QueuePen(ScreenEventType::PenUp, step);
        break;
    case Kind::Down:
        QueuePen(ScreenEventType::PenDown, step);
        break;
    case Kind::Move:
        QueuePen(ScreenEventType::PenMove, step);
        break;
    case Kind::Up:
        QueuePen(ScreenEventType::PenUp, step);
        break;
    case Kind::DoubleTap:
        // The second press of a double tap arrives as PenDouble in place of a second PenDown.
        QueuePen(ScreenEventType::PenDown, step);
        QueuePen(ScreenEventType::PenUp, step);
        QueuePen(ScreenEventType::PenDouble, step);
        QueuePen(ScreenEventType::PenUp, step);
        break;
    case Kind::Key:
        event.type = ScreenEventType::Key;
        event.key = step.key;
        m_pending.push_back(std::move(event));
        break;
    case Kind::Text:
        event.type = ScreenEventType::Text;
        event.text = step.text;
        m_pending.push_back(std::move(event));
        break;
    case Kind::Screen:
        // The surfaces change before the event is handed out, so whoever handles it already finds
        // the back buffer at the new size.
        Resize(step.x, step.y);
        event.type = ScreenEventType::Resize;
        event.x = step.x;
        event.y = step.y;
        m_pending.push_back(std::move(event));
        break;
    case Kind::Screenshot:
        TakeScreenshot(step);
        break;
    case Kind::Windows:
        WriteReport(step, "windows", CWindowDump::Lines());
        break;
    case Kind::Sounds:
        WriteReport(step, "sounds", SoundLines());
        break;
    case Kind::Close:
        // No event is queued: NextEvent sees the flag on its next pass and answers Close, and the
        // script lines after this one do not run.
        m_closed = true;
        break;
    }
}

void CHeadlessScreen::QueuePen(ScreenEventType type, const ScriptStep& step)
{
    ScreenEvent event;
    event.type = type;
    event.x = step.x;
    event.y = step.y;
    m_pending.push_back(std::move(event));
}

void CHeadlessScreen::Resize(int width, int height)
{
    m_size = SIZE{width, height};
    m_backBuffer.Resize(width, height);
    m_shown.Resize(width, height);
}

void CHeadlessScreen::TakeScreenshot(const ScriptStep& step)
{
    std::string problem;
    if (!CPngCodec::WriteFile(m_shown, step.path, &problem))
        ReportFailure(step, "screenshot", problem);
}

void CHeadlessScreen::WriteReport(const ScriptStep& step, const char* what, const std::string& text)
{
    std::string problem;
    if (!CAtomicFileWriter::WriteFile(step.path, text, &problem))
        ReportFailure(step, what, problem);
}

// A failed write does not end the run: the script goes on with its next line.
void CHeadlessScreen::ReportFailure(const ScriptStep& step, const char* what, const std::string& problem)
{
    std::string failure = m_script.FileName() + ":" + std::to_string(step.line) + ": cannot write " + what + " " +
                          step.path + (problem.empty() ? "" : ": " + problem);
    std::fprintf(stderr, "%s\n", failure.c_str());
    m_writeFailures.push_back(std::move(failure));
}

std::string CHeadlessScreen::SoundLines() const
{
    std::string lines;
    for (const CRecordingSound::Played& sound : m_sound.Sounds())
        lines += std::to_string(sound.tick) + " " + std::to_string(sound.resourceId) + "\n";
    return lines;
}
