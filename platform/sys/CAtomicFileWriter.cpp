#include "platform/sys/CAtomicFileWriter.h"

#include "platform/sys/ProgramIdentity.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// An output buffer over a file descriptor that remembers whether any write failed, and why.
class CAtomicFileWriter::CFdStreamBuf final : public std::streambuf {
public:
    // The buffer is left uninitialised: every byte of it is written before it is drained.
    CFdStreamBuf(int fd, size_t bufferSize) : m_fd(fd), m_buffer(new char[bufferSize]), m_bufferSize(bufferSize)
    {
        ResetBuffer();
    }
    ~CFdStreamBuf() override { Close(); }

    bool Failed() const { return m_failed; }
    // The system's error of the first failure.
    int Error() const { return m_error; }

    bool FlushAndSync()
    {
        if (sync() != 0)
            return false;
        return m_fd >= 0 && (::fsync(m_fd) == 0 || Fail(errno));
    }

    bool Close()
    {
        if (m_fd < 0)
            return true;
        bool ok = ::close(m_fd) == 0 || Fail(errno);
        m_fd = -1;
        return ok;
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (ch != traits_type::eof()) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const char* p = pbase();
        size_t left = static_cast<size_t>(pptr() - pbase());
        while (left > 0 && !m_failed) {
            ssize_t n = ::write(m_fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write that takes nothing and says no error is a full disk in all but name.
                Fail(n < 0 ? errno : ENOSPC);
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        ResetBuffer();
        return !m_failed;
    }

    void ResetBuffer() { setp(m_buffer.get(), m_buffer.get() + m_bufferSize); }

    bool Fail(int error)
    {
        if (!m_failed)
            m_error = error;
        m_failed = true;
        return false;
    }

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    size_t m_bufferSize;
    bool m_failed = false;
    int m_error = 0;
};

namespace {

std::atomic<unsigned> g_tempCounter{0};

// The write buffer: as large as the file is expected to be, within these bounds.
constexpr size_t kMinBuffer = 4096;
constexpr size_t kMaxBuffer = 1 << 20;

// The kernel follows at most 40 links in one path; a longer chain is a loop.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: a symbolic link is followed to the file it names, so that the link stays
// and the file behind it gets the new content. A dangling link names the file to create. False for a
// chain of links too long to be anything but a loop: renaming over its last link would break it.
bool FollowLinks(std::string* path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path->c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        ssize_t length = ::readlink(path->c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size())
            return true;
        std::string named(link.data(), static_cast<size_t>(length));
        *path = named.starts_with('/') || path->find('/') == std::string::npos ? named : FolderOf(*path) + "/" + named;
    }
    return false;
}

// Why the file a save would replace (links followed) cannot be replaced; empty when it can.
std::string ProblemOfFollowed(const std::string& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
        return {};
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

// The temporary file sits in the target's folder, so the rename stays on one file system, and has a
// short name of its own, so that a target whose name is near the length limit can still be saved.
int CreateTemporaryFile(const std::string& folder, std::string* path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = folder + "/." + CurrentProgramIdentity().name + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(g_tempCounter++) + ".tmp";
        int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A file that is replaced keeps its permissions (a log is a location history and may be private); a new
// one gets modeIfNew when the caller knows better, else the umask's, which the creation above applied.
bool KeepModeOf(const std::string& target, int fd, int modeIfNew)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return false;
        return modeIfNew < 0 || ::fchmod(fd, static_cast<mode_t>(modeIfNew) & 07777) == 0;
    }
    return ::fchmod(fd, info.st_mode & 07777) == 0;
}

// The rename is on the disk only once the folder is: without this a power cut can bring back the old
// file after a save that reported success. File systems that cannot sync a folder say EINVAL.
bool SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath, size_t expectedBytes, int modeIfNew)
    : m_target(std::move(targetPath))
{
    int fd = -1;
    if (!FollowLinks(&m_target))
        m_problem = std::strerror(ELOOP);
    else
        m_problem = ProblemOfFollowed(m_target);
    if (m_problem.empty()) {
        fd = CreateTemporaryFile(FolderOf(m_target), &m_tempPath);
        if (fd < 0)
            RememberOpenError(errno);
    }
    if (fd >= 0 && !KeepModeOf(m_target, fd, modeIfNew)) {
        RememberOpenError(errno);
        ::close(fd);
        ::unlink(m_tempPath.c_str());
        fd = -1;
    }
    if (fd < 0) {
        m_tempPath.clear();
        m_stream = std::make_unique<std::ostream>(nullptr);
        m_stream->setstate(std::ios::badbit);
        return;
    }
    m_buf = std::make_unique<CFdStreamBuf>(fd, std::clamp(expectedBytes, kMinBuffer, kMaxBuffer));
    m_stream = std::make_unique<std::ostream>(m_buf.get());
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    if (!m_committed)
        Discard();
}

bool CAtomicFileWriter::IsOpen() const
{
    return m_buf != nullptr;
}

std::ostream& CAtomicFileWriter::Stream()
{
    return *m_stream;
}

bool CAtomicFileWriter::Commit()
{
    if (!m_buf || m_committed)
        return false;
    m_stream->flush();
    bool ok = m_stream->good() && !m_buf->Failed() && m_buf->FlushAndSync();
    ok = m_buf->Close() && ok;
    if (!ok)
        return Fail(m_buf->Error() != 0 ? m_buf->Error() : EIO);
    if (std::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_committed = true;
    return SyncFolder(FolderOf(m_target)) || Fail(errno);
}

void CAtomicFileWriter::RememberOpenError(int systemError)
{
    m_problem = std::strerror(systemError);
    m_error = systemError;
}

bool CAtomicFileWriter::Fail(int systemError)
{
    m_problem = std::strerror(systemError);
    m_error = systemError;
    if (!m_committed)
        Discard();
    return false;
}

void CAtomicFileWriter::Discard()
{
    if (m_buf)
        m_buf->Close();
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool CAtomicFileWriter::WriteFile(const std::string& targetPath, std::string_view bytes, std::string* problem,
                                  int modeIfNew)
{
    CAtomicFileWriter writer(targetPath, bytes.size(), modeIfNew);
    writer.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const bool written = writer.Commit();
    if (problem)
        *problem = writer.Problem();
    return written;
}

std::string CAtomicFileWriter::TargetProblem(const std::string& targetPath)
{
    std::string target = targetPath;
    if (!FollowLinks(&target))
        return std::strerror(ELOOP);
    return ProblemOfFollowed(target);
}
