#pragma once

#include "platform/display/CHeadlessScreen.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/PlatformOptions.h"
#include "platform/win/IScreen.h"

#include <memory>
#include <string>

// The screen that the platform options choose (--display, --screen, --scale, --script, --clock), with
// the clock it runs on. While it is open, its clock is the platform clock and its sound output is the
// platform's; both return to the defaults when it is destroyed.
class CPlatformScreen {
public:
    // Why Open failed, for the exit status a program gives: an option the user got wrong, a file
    // (the input script) that cannot be read or is not valid, or no display to open a window on.
    enum class Failure { None, Option, File, Display };

    CPlatformScreen() = default;
    CPlatformScreen(const CPlatformScreen&) = delete;
    CPlatformScreen& operator=(const CPlatformScreen&) = delete;
    ~CPlatformScreen();

    // False with a message for the user in error: a bad script line, a bad clock, no display.
    bool Open(const PlatformOptions& options, std::string* error);
    bool Open(std::string* error) { return Open(GetPlatformOptions(), error); }

    Failure LastFailure() const { return m_failure; }

    // Only after a successful Open.
    IScreen& Screen() { return *m_screen; }

    // The headless screen, for runs that look at what it showed; null on the SDL screen.
    CHeadlessScreen* Headless() { return m_headless; }

private:
    bool OpenHeadless(const PlatformOptions& options, std::string* error);
    bool OpenSdl(const PlatformOptions& options, std::string* error);

    // Declared before the screen, so that the screen goes first.
    std::unique_ptr<CVirtualClock> m_clock;
    std::unique_ptr<IScreen> m_screen;
    CHeadlessScreen* m_headless = nullptr;
    Failure m_failure = Failure::None;
};
