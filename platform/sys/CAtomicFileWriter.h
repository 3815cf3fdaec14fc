#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// Writes a file so that a failure never destroys what was there before: the bytes go to a temporary file
// in the target's folder, and only Commit, after every byte has been written and flushed to the disk,
// renames it over the target and syncs the folder. A writer destroyed without a successful Commit
// removes its temporary file and leaves the target untouched. A target that is a symbolic link is
// written through to the file it names, and a replaced file keeps its permissions. A target that is no
// regular file (a folder, a FIFO, a device such as /dev/full) is never replaced: nothing is written.
// Why a save failed, for whoever tells the user: the system's error number of the step that failed
// (0 when the target was refused before any step: a folder, a FIFO, a device) and the reason in the
// system's words.
struct WriteFailure {
    int error = 0;
    std::string reason;
};

class CAtomicFileWriter {
public:
    // No mode asked for a new file: it gets the umask's.
    static constexpr int kUmaskMode = -1;

    // expectedBytes: about how large the file will be; the write buffer is sized to it, up to 1 MiB, so a
    // small file costs a small buffer. modeIfNew: the permissions of the file when there is none yet.
    explicit CAtomicFileWriter(std::string targetPath, size_t expectedBytes = SIZE_MAX, int modeIfNew = kUmaskMode);
    ~CAtomicFileWriter();
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // False when the temporary file could not be created; the stream then fails every write.
    bool IsOpen() const;
    std::ostream& Stream();

    // The temporary file's path, for a writer that fills the file by its name (a database) instead of
    // through Stream; Commit then syncs and renames what that writer left in it. Empty when not open.
    const std::string& TemporaryPath() const { return m_tempPath; }

    // Flushes, syncs and renames; false (and the target untouched) when any write failed.
    bool Commit();

    // After a failure, why, in the system's words: "No space left on device", "Read-only file system",
    // "not a regular file". Empty while nothing failed.
    const std::string& Problem() const { return m_problem; }
    // The system's error number of that failure (ENOSPC for a disk that took no more bytes); 0 while
    // nothing failed, and for a target refused before any step (a folder, a FIFO, a device).
    int Error() const { return m_error; }

    // One-call form for a whole buffer; problem, when given, receives Problem().
    static bool WriteFile(const std::string& targetPath, std::string_view bytes, std::string* problem = nullptr,
                          int modeIfNew = kUmaskMode);

    // Why targetPath cannot be replaced by a save whatever is written: it names a folder, a FIFO, a
    // device or a socket (through any symbolic links), or a loop of links. Empty when it can, a missing
    // file included; a save may still fail for other reasons, which Problem() then tells.
    static std::string TargetProblem(const std::string& targetPath);

private:
    class CFdStreamBuf;

    void Discard();
    void RememberOpenError(int systemError);
    bool Fail(int systemError);

    std::string m_target;
    std::string m_tempPath;
    std::unique_ptr<CFdStreamBuf> m_buf;
    std::unique_ptr<std::ostream> m_stream;
    bool m_committed = false;
    std::string m_problem;
    int m_error = 0;
};
