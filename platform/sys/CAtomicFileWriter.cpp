#include "platform/sys/CAtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <streambuf>
#include <unistd.h>
#include <vector>

// An output buffer over a file descriptor that remembers whether any write failed.
class CAtomicFileWriter::CFdStreamBuf final : public std::streambuf {
public:
    explicit CFdStreamBuf(int fd) : m_fd(fd), m_buffer(1 << 20)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    ~CFdStreamBuf() override { Close(); }

    bool Failed() const { return m_failed; }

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
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return !m_failed;
    }

    int m_fd;
    std::vector<char> m_buffer;
    bool m_failed = false;
};

namespace {
std::atomic<unsigned> g_tempCounter{0};
}

CAtomicFileWriter::CAtomicFileWriter(std::string targetPath) : m_target(std::move(targetPath))
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_tempPath = m_target + "." + std::to_string(::getpid()) + "." + std::to_string(g_tempCounter++) + ".tmp";
        fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_tempPath.clear();
        m_stream = std::make_unique<std::ostream>(nullptr);
        m_stream->setstate(std::ios::badbit);
        return;
    }
    m_buf = std::make_unique<CFdStreamBuf>(fd);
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
    if (!ok || std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_committed = true;
    return true;
}

void CAtomicFileWriter::Discard()
{
    if (m_buf)
        m_buf->Close();
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool CAtomicFileWriter::WriteFile(const std::string& targetPath, std::string_view bytes)
{
    CAtomicFileWriter writer(targetPath);
    writer.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return writer.Commit();
}
