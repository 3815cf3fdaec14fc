#pragma once
// The two autosaves of the log, as native log files in the program file's folder: the timed one, due
// once a minute while the Scanner page refreshes, and the one on exit.

#include <cstdint>

class CNetworkLog;

class CAutosave {
public:
    // Writes autosave-timed.qdl and autosave-onexit.qdl; false when nothing was written (an empty log
    // writes no file, and a failure gets one line on stderr).
    static bool SaveTimed(const CNetworkLog& log);
    static bool SaveOnExit(const CNetworkLog& log);

    // The timed autosave's trigger, run at the end of every periodic refresh of the Scanner page: saves
    // when more than a minute has passed since the end of the previous timed save.
    static void SaveTimedIfDue(const CNetworkLog& log);
};

// The tick count at the end of the last timed autosave; 0 at start, so the first refresh after the
// machine has run for a minute saves at once.
extern uint32_t lastAutosaveTick;
