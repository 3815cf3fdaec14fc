/*
 * Builds either the headless screen or the SDL window from the options, then installs its sound
 * output, and the headless run's virtual clock, platform-wide. The two helpers fill the members
 * and record why they failed; Open touches the platform-wide settings only after one succeeds. The
 * destructor therefore uses m_screen to tell whether there is anything to undo.
 */
#include "platform/display/CPlatformScreen.h"

#include "platform/display/CSdlScreen.h"
#include "platform/sys/CRealClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Sound.h"

CPlatformScreen::~CPlatformScreen()
{
    if (!m_screen)
        return;
    // Members are destroyed after this body, so both platform pointers are cleared while the
    // screen and clock still exist.
    SetSoundOutput(nullptr);
    if (m_clock)
        SetPlatformClock(nullptr);
}

bool CPlatformScreen::Open(const PlatformOptions& options, std::string* error)
{
    if (m_screen) {
        *error = "the screen is open already";
        m_failure = Failure::Option;
        return false;
    }
    // Any display value other than "headless" ends up at SDL.
    bool opened = options.display == "headless" ? OpenHeadless(options, error) : OpenSdl(options, error);
    if (!opened)
        return false;
    if (m_clock)
        SetPlatformClock(m_clock.get());
    SetSoundOutput(&m_screen->Sound());
    return true;
}

bool CPlatformScreen::OpenHeadless(const PlatformOptions& options, std::string* error)
{
    // Without --clock the virtual clock starts at the present moment and then moves only with the script.
    SYSTEMTIME start = CRealClock().LocalTime();
    if (!options.clock.empty() && !CVirtualClock::ParseStart(options.clock, &start)) {
        *error = "--clock takes YYYY-MM-DD HH:MM:SS, not '" + options.clock + "'";
        m_failure = Failure::Option;
        return false;
    }
    SIZE size{options.screenWidth, options.screenHeight};
    // Without a script the run ends at once: the script's end closes the program.
    CInputScript script;
    if (!options.script.empty() && !script.Load(options.script, size, error)) {
        m_failure = Failure::File;
        return false;
    }
    // Created only once the options and script have passed, so a failed attempt leaves no clock
    // for a later SDL open to install.
    m_clock = std::make_unique<CVirtualClock>(start);
    auto headless = std::make_unique<CHeadlessScreen>(size, std::move(script));
    // Taken before the move, which empties headless.
    m_headless = headless.get();
    m_screen = std::move(headless);
    return true;
}

bool CPlatformScreen::OpenSdl(const PlatformOptions& options, std::string* error)
{
    // Set ahead of the checks, so each early return below already carries its reason.
    m_failure = Failure::Option;
    if (!options.script.empty()) {
        *error = "--script needs --display headless";
        return false;
    }
    if (!options.clock.empty()) {
        *error = "--clock needs --display headless";
        return false;
    }
    m_failure = Failure::Display;
    auto sdl = std::make_unique<CSdlScreen>();
    if (!sdl->Open(SIZE{options.screenWidth, options.screenHeight}, options.scale, error))
        return false;
    m_failure = Failure::None;
    m_screen = std::move(sdl);
    return true;
}
