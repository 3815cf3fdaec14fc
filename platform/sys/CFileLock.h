#pragma once
// An advisory lock (flock) that keeps two programs from writing the same thing at once: two merges into
// one log, two scans autosaving into one data folder, two windows saving one settings file. Only
// programs that take the lock are kept out; it guards no file against anything else. The kernel drops
// the lock when its holder ends, however it ends, so a crashed program never leaves one behind.

#include <string>

class CFileLock {
public:
    enum class Outcome {
        Taken,         // this process holds the lock until Release or destruction
        HeldElsewhere, // another process holds it: Refusal() names that process
        Unavailable,   // no lock can be had here (a read-only folder, a missing one): nobody holds it
    };

    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // A folder is locked itself; Unavailable when path names no folder. Taking a lock again first
    // releases the one held.
    Outcome TakeFolder(const std::string& folder);

    // A file is locked through PATH.lock beside it, a file of no content that is removed again on
    // release: the file itself may not exist yet, and a save replaces it by a rename, which a lock on the
    // file would not outlive.
    Outcome TakeFile(const std::string& path);

    // After HeldElsewhere: "PATH is in use by NAME (process 4242)", NAME the name the
    // kernel knows the other process by.
    const std::string& Refusal() const { return m_refusal; }

    void Release();

private:
    Outcome Refuse(const std::string& path, int fd);

    int m_fd = -1;
    std::string m_lockFile; // removed on release; empty for a folder
    std::string m_refusal;
};
