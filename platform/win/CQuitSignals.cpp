/*
 * Turns the quit signals into a request to the message loop for as long as the object lives.
 * Installation is all or nothing, and m_installed tells the destructor whether there is anything
 * to restore.
 */
#include "platform/win/CQuitSignals.h"

#include "platform/win/MessageLoop.h"

namespace {
extern "C" void OnQuitSignal(int)
{
    RequestQuitFromSignal();
}
} // namespace

CQuitSignals::CQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep a file write that a signal interrupts from failing half-way.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (sigaction(kSignals[i], &action, &m_previous[i]) != 0) {
            // A failure at i = 2 restores entries 1 and 0; the failed signal kept its old
            // disposition.
            while (i-- > 0)
                sigaction(kSignals[i], &m_previous[i], nullptr);
            return;
        }
    }
    m_installed = true;
}

CQuitSignals::~CQuitSignals()
{
    if (!m_installed)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
}
