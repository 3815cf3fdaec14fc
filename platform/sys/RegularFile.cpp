/*
 * Opens and reads files while refusing whatever is not a regular file, and reports the outcome as
 * a status together with errno. ReadRegularFile gets its descriptor from OpenRegularFile, which
 * checks the path before opening and the descriptor after it, then gathers the bytes in chunks.
 * Cleanup keeps errno intact, because FileReadProblem needs it to word a Failed status.
 */
#include "platform/sys/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileStamp StampOf(const struct stat& info)
{
    // The time is folded into nanoseconds: 2 s and 5 ns become 2000000005.
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<int64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

int RefuseNotRegular(const struct stat& info, FileReadStatus* status)
{
    *status = FileReadStatus::NotRegular;
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
}

} // namespace

bool StampFile(const std::string& path, FileStamp* stamp)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    *stamp = StampOf(info);
    return true;
}

// A device is not even opened (opening a serial line can change its state); what is opened is checked
// again, in case the path changed in between.
int OpenRegularFile(const std::string& path, FileReadStatus* status)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return RefuseNotRegular(info, status);
    // When the stat above fails, this open decides the status and errno. O_NONBLOCK keeps a FIFO
    // that took the path's place from blocking here.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        // close may overwrite errno, so the cause is saved first.
        int error = errno;
        ::close(fd);
        *status = FileReadStatus::Failed;
        errno = error;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return RefuseNotRegular(info, status);
    }
    *status = FileReadStatus::Read;
    return fd;
}

FileReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes, FileStamp* stamp)
{
    bytes->clear();
    FileReadStatus status;
    int fd = OpenRegularFile(path, &status);
    if (fd < 0)
        return status;
    struct stat info {};
    // Taken from the descriptor, so it describes the file being read even if the path now names
    // another.
    if (stamp && ::fstat(fd, &info) == 0)
        *stamp = StampOf(info);
    char buffer[65536];
    while (status == FileReadStatus::Read) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            status = got < 0 ? FileReadStatus::Failed : status;
            break;
        }
        bytes->append(buffer, static_cast<size_t>(got));
        // A file of exactly maxBytes passes; one byte more ends the loop as TooLarge.
        if (bytes->size() > maxBytes)
            status = FileReadStatus::TooLarge;
    }
    int error = errno;
    ::close(fd);
    errno = error;
    // No partial contents reach the caller.
    if (status != FileReadStatus::Read)
        bytes->clear();
    return status;
}

std::string FileReadProblem(FileReadStatus status, size_t maxBytes, int systemError)
{
    switch (status) {
    case FileReadStatus::Read:
        return "read";
    case FileReadStatus::Missing:
        return std::strerror(ENOENT);
    case FileReadStatus::NotRegular:
        return "not a regular file";
    case FileReadStatus::TooLarge:
        return "larger than " + std::to_string(maxBytes) + " bytes";
    case FileReadStatus::Failed:
        break;
    }
    return std::strerror(systemError);
}
