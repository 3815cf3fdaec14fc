#include "platform/sys/CAtomicFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// An output buffer over a file descriptor that remembers whether any write failed.
class CAtomicFileWriter::CFdStreamBuf final : public std::streambuf {
public:
    // The buffer is left uninitialised: every byte of it is written before it is drained.
    CFdStreamBuf(int fd, size_t bufferSize) : m_fd(fd), m_buffer(new char[bufferSize]), m_bufferSize(bufferSize)
    {
        ResetBuffer();
    }
    ~CFdStreamBuf() override { Close(); }

    bool Failed() const { return m_failed; }
    // Why the failed write failed: its errno, or ENOSPC for a write that took no bytes.
    int Error() const { return m_error; }

    bool FlushAndSync()
    {
        if (sync() != 0)
            return false;
        return m_fd >= 0 && ::fsync(m_fd) == 0;
    }

    bool Close()
    {
        if (m_fd < 0)
            return true;
        bool ok = ::close(m_fd) == 0;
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
                m_failed = true;
                m_error = n < 0 ? errno : ENOSPC;
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        ResetBuffer();
        return !m_failed;
    }

    void ResetBuffer() { setp(m_buffer.get(), m_buffer.get() + m_bufferSize); }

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
// and the file behind it gets the new content. A dangling link names the file to create.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size())
            return path;
        std::string named(link.data(), static_cast<size_t>(length));
        path = named.starts_with('/') || path.find('/') == std::string::npos ? named : FolderOf(path) + "/" + named;
    }
    return path;
}

// The temporary file sits in the target's folder, so the rename stays on one file system, and has a
// short name of its own, so that a target whose name is near the length limit can still be saved.
int CreateTemporaryFile(const std::string& folder, std::string* path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = folder + "/.quendal-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++) + ".tmp";
        int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A file that is replaced keeps its permissions (a log is a location history and may be private); a new
// one gets the umask's, which the creation above applied.
bool KeepModeOf(const std::string& target, int fd)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT;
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

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath, size_t expectedBytes)
    : m_target(FollowLinks(std::move(targetPath)))
{
    int fd = CreateTemporaryFile(FolderOf(m_target), &m_tempPath);
    if (fd < 0)
        RememberError(errno);
    if (fd >= 0 && !KeepModeOf(m_target, fd)) {
        RememberError(errno);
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
    if (!ok)
        RememberError(m_buf->Failed() ? m_buf->Error() : errno);
    if (!m_buf->Close() && ok) {
        RememberError(errno);
        ok = false;
    }
    if (ok && std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        RememberError(errno);
        ok = false;
    }
    if (!ok) {
        Discard();
        return false;
    }
    m_committed = true;
    if (!SyncFolder(FolderOf(m_target))) {
        RememberError(errno);
        return false;
    }
    return true;
}

void CAtomicFileWriter::RememberError(int error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

void CAtomicFileWriter::Discard()
{
    if (m_buf)
        m_buf->Close();
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool CAtomicFileWriter::WriteFile(const std::string& targetPath, std::string_view bytes, int* error)
{
    CAtomicFileWriter writer(targetPath, bytes.size());
    writer.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const bool written = writer.Commit();
    if (!written && error)
        *error = writer.Error();
    return written;
}
