#pragma once
// A screen in memory, driven by an input script instead of a person (docs/script-file.md). It lets the
// platform clock run only through its own waits, so on the virtual clock a scripted run takes no real
// time and comes out the same every time.
//
// The window system is expected to ask for the next event once it has handled and painted the ones
// before, so a screenshot line shows what the events above it led to.

#include "platform/display/CInputScript.h"
#include "platform/sys/CRecordingSound.h"
#include "platform/win/IScreen.h"

#include <deque>
#include <string>
#include <vector>

class CHeadlessScreen final : public IScreen {
public:
    CHeadlessScreen(SIZE size, CInputScript script);

    SIZE Size() const override { return m_size; }
    CSurface& BackBuffer() override { return m_backBuffer; }
    void Present(const RECT& area) override;
    bool NextEvent(uint32_t timeoutMs, ScreenEvent* event) override;
    ISoundOutput& Sound() override { return m_sound; }

    // What the screen shows: the parts of the back buffer presented so far.
    const CSurface& Shown() const { return m_shown; }
    const CRecordingSound& RecordedSound() const { return m_sound; }

    // "FILE:LINE: cannot write screenshot NAME: reason" for each screenshot, window dump or sound list
    // that could not be written; each is also told on stderr.
    const std::vector<std::string>& WriteFailures() const { return m_writeFailures; }

private:
    // Carries out the next script line: a wait starts, events are queued, a screenshot is written.
    void RunStep(const ScriptStep& step);
    void QueuePen(ScreenEventType type, const ScriptStep& step);
    void Resize(int width, int height);
    void TakeScreenshot(const ScriptStep& step);
    void WriteReport(const ScriptStep& step, const char* what, const std::string& text);
    void ReportFailure(const ScriptStep& step, const char* what, const std::string& problem);
    // One line per sound played so far: the tick it started at and its resource id.
    std::string SoundLines() const;

    SIZE m_size;
    CSurface m_backBuffer;
    CSurface m_shown;
    CRecordingSound m_sound;
    CInputScript m_script;
    size_t m_nextStep = 0;
    uint32_t m_waitLeftMs = 0;
    bool m_closed = false;
    std::deque<ScreenEvent> m_pending;
    std::vector<std::string> m_writeFailures;
};
