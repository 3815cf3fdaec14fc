#pragma once
// A folder of the running test's own under the system's temporary folder, for the files it writes:
// quendal-KIND-PID, made empty when the object is made and removed with it. The process id keeps test
// processes that run side by side apart; the tests of one process run one after the other, each with
// the folder made anew. The name stays short: the program's messages quote paths only so far.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class CTestFolder {
public:
    explicit CTestFolder(const std::string& kind)
        : m_path(std::filesystem::temp_directory_path() / ("quendal-" + kind + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CTestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
