#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// Writes a file so that a failure never destroys what was there before: the bytes go to a temporary file
// in the target's folder, and only Commit, after every byte has been written and flushed to the disk,
// renames it over the target and syncs the folder. A writer destroyed without a successful Commit
// removes its temporary file and leaves the target untouched. A target that is a symbolic link is
// written through to the file it names, and a replaced file keeps its permissions.
class CAtomicFileWriter {
public:
    // expectedBytes: about how large the file will be; the write buffer is sized to it, up to 1 MiB, so a
    // small file costs a small buffer.
    explicit CAtomicFileWriter(std::string targetPath, size_t expectedBytes = SIZE_MAX);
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

    // One-call form for a whole buffer.
    static bool WriteFile(const std::string& targetPath, std::string_view bytes);

private:
    class CFdStreamBuf;

    void Discard();

    std::string m_target;
    std::string m_tempPath;
    std::unique_ptr<CFdStreamBuf> m_buf;
    std::unique_ptr<std::ostream> m_stream;
    bool m_committed = false;
};
