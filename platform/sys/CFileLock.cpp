#include "platform/sys/CFileLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Between the open of a lock file and the lock, its holder may release it and remove the file; a lock
// then taken on the removed file guards nothing, so the open is tried again, a few times.
constexpr int kLockFileAttempts = 8;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process holding a flock on the file of info, from the kernel's table of locks, whose lines read
// "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1311 0 EOF" (waiters are marked "->" and skipped); 0 when the
// table does not name one.
pid_t LockHolder(const struct stat& info)
{
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%llu", ::major(info.st_dev), ::minor(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, lockedFile;
        long long pid = 0;
        words >> number >> kind >> mode >> access >> pid >> lockedFile;
        if (words && kind == "FLOCK" && lockedFile == file && pid > 0)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

// The name the kernel knows a process by, printable ASCII only: a process may call itself anything.
std::string ProgramName(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    for (char& c : name)
        if (c < 0x20 || c > 0x7E)
            c = '?';
    return name.empty() ? "a program" : name;
}

} // namespace

CFileLock::~CFileLock()
{
    Release();
}

CFileLock::Outcome CFileLock::TakeFolder(const std::string& folder)
{
    Release();
    m_refusal.clear();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return Refuse(folder, fd);
    m_fd = fd;
    return Outcome::Taken;
}

CFileLock::Outcome CFileLock::TakeFile(const std::string& path)
{
    Release();
    m_refusal.clear();
    const std::string lockFile = path + ".lock";
    for (int attempt = 0; attempt < kLockFileAttempts; ++attempt) {
        const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0)
            return Outcome::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return Refuse(path, fd);
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(lockFile.c_str(), &named) == 0 && SameFile(opened, named)) {
            m_fd = fd;
            m_lockFile = lockFile;
            return Outcome::Taken;
        }
        ::close(fd);
    }
    return Outcome::Unavailable;
}

// After a failed flock on fd: another process holds the lock, or the file system offers none.
CFileLock::Outcome CFileLock::Refuse(const std::string& path, int fd)
{
    const int error = errno;
    struct stat info {};
    const pid_t holder = error == EWOULDBLOCK && ::fstat(fd, &info) == 0 ? LockHolder(info) : 0;
    ::close(fd);
    if (error != EWOULDBLOCK)
        return Outcome::Unavailable;
    m_refusal = path + " is in use by " +
                (holder > 0 ? ProgramName(holder) + " (process " + std::to_string(holder) + ")" : "another program");
    return Outcome::HeldElsewhere;
}

void CFileLock::Release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that a program that opened it meanwhile finds it held, then gone.
    if (!m_lockFile.empty())
        ::unlink(m_lockFile.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_lockFile.clear();
}
