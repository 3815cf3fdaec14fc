#pragma once
// The program's one handler of the signals that ask it to end: SIGINT (Ctrl+C), SIGTERM (a logout, a
// shutdown, a service stop) and SIGHUP (the terminal closed). Each asks the running message loop to end
// as a close of the program does, so the run ends through its normal path and its final saves are made.
// The handler stays in place for as long as the object lives: a run keeps it until its last save is
// done, so a second Ctrl+C during a long save cannot cut the save short.

#include <csignal>
#include <iterator>

class CQuitSignals {
public:
    // Installs the handler; the previous dispositions come back when the object is destroyed.
    CQuitSignals();
    ~CQuitSignals();
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    // False when a handler could not be installed (the others are then restored already).
    bool Installed() const { return m_installed; }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

    struct sigaction m_previous[std::size(kSignals)]{};
    bool m_installed = false;
};
