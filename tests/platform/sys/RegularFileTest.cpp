/*
 * Puts one path after another through ReadRegularFile with a limit of 5 bytes and checks the
 * status, the bytes and the message made by FileReadProblem.
 */
#include "platform/sys/RegularFile.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheirLimit)
{
    const CTestFolder folder("regular");
    const fs::path& dir = folder.Path();
    std::ofstream(dir / "limit") << "12345";
    std::ofstream(dir / "over") << "123456";
    // Opening this pipe for reading in the ordinary way would block, as no writer ever comes, and
    // the test would hang.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileReadStatus status;
        const char* problem;
    };
    // The limit is inclusive: 5 bytes are read, 6 are refused. A path below a regular file counts
    // as missing too.
    for (const Case& c : {Case{(dir / "limit").string(), FileReadStatus::Read, "read"},
                          Case{(dir / "over").string(), FileReadStatus::TooLarge, "larger than 5 bytes"},
                          Case{dir.string(), FileReadStatus::NotRegular, "not a regular file"},
                          Case{(dir / "fifo").string(), FileReadStatus::NotRegular, "not a regular file"},
                          Case{"/dev/zero", FileReadStatus::NotRegular, "not a regular file"},
                          Case{(dir / "missing").string(), FileReadStatus::Missing, "No such file or directory"},
                          Case{(dir / "limit" / "below").string(), FileReadStatus::Missing, "No such file"}}) {
        // Old content shows that every outcome but Read empties the string.
        std::string bytes = "stale";
        FileReadStatus status = ReadRegularFile(c.path, 5, &bytes);
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(bytes, status == FileReadStatus::Read ? "12345" : "") << c.path;
        EXPECT_NE(FileReadProblem(status, 5, errno).find(c.problem), std::string::npos) << c.path;
    }
}

} // namespace
