/*
 * Checks that a file is replaced wholly or not at all. The fixture puts a file holding "previous"
 * in a test folder; each test then writes through a CAtomicFileWriter's stream and Commit, or
 * through the one-call WriteFile, and reads the result back from disk. Counting the folder's
 * entries shows whether a temporary file was left behind. Modes, symbolic links and long names are
 * covered as well.
 */
#include "platform/sys/CAtomicFileWriter.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

size_t FilesIn(const std::filesystem::path& dir)
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++n;
    }
    return n;
}

class CAtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary ofstream is destroyed at the end of its statement, which flushes and
        // closes it, so "previous" is on disk before the test body runs.
        target = (dir / "log.qdl").string();
        std::ofstream(target) << "previous";
    }

    CTestFolder m_folder{"atomic"};
    // This reference binds to the folder object above, so m_folder has to stay declared first:
    // members are initialized in declaration order.
    const std::filesystem::path& dir = m_folder.Path();
    std::string target;
};

TEST_F(CAtomicFileWriterTest, CommitReplacesTheTargetWholly)
{
    CAtomicFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    writer.Stream() << std::string(3 << 20, 'x');
    EXPECT_EQ(ReadBytes(target), "previous") << "nothing reaches the target before Commit";
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadBytes(target).size(), 3u << 20);
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(CAtomicFileWriterTest, AWriterAbandonedMidwayLeavesTheTargetAndNoTemporaryFile)
{
    {
        // The inner scope runs the writer's destructor without a Commit, before the folder is
        // inspected.
        CAtomicFileWriter writer(target);
        writer.Stream() << "half";
    }
    EXPECT_EQ(ReadBytes(target), "previous");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(CAtomicFileWriterTest, AFailedStreamIsNotCommitted)
{
    CAtomicFileWriter writer(target);
    writer.Stream() << "data";
    writer.Stream().setstate(std::ios::failbit);
    EXPECT_FALSE(writer.Commit());
    EXPECT_NE(writer.Error(), 0);
    EXPECT_EQ(ReadBytes(target), "previous");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(CAtomicFileWriterTest, AMissingFolderFailsWithoutCreatingAnything)
{
    CAtomicFileWriter writer((dir / "no" / "such" / "file").string());
    EXPECT_FALSE(writer.IsOpen());
    writer.Stream() << "x";
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), ENOENT) << "the reason is the folder's";
    std::string problem;
    EXPECT_FALSE(CAtomicFileWriter::WriteFile((dir / "no" / "file").string(), "x", &problem));
    EXPECT_EQ(problem, std::strerror(ENOENT));
}

TEST_F(CAtomicFileWriterTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    namespace fs = std::filesystem;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(CAtomicFileWriter::WriteFile(target, "new"));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A new file's mode is 0666 less the mask: 0666 & ~027 = 0640, the owner read and write plus
    // group read expected below.
    mode_t before = ::umask(027);
    // The result is held rather than asserted at once, because a failing ASSERT returns from the
    // test and would leave the process-wide umask changed.
    bool written = CAtomicFileWriter::WriteFile((dir / "fresh.qdl").string(), "new");
    ::umask(before);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::status(dir / "fresh.qdl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(CAtomicFileWriterTest, ASymbolicLinkIsWrittenThroughToTheFileItNames)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real" / "log.qdl") << "old";
    // A relative link target is resolved from the link's own folder, so absolute.qdl leads to
    // relative.qdl and on to real/log.qdl, whatever the working directory is.
    fs::create_symlink("real/log.qdl", dir / "relative.qdl");
    fs::create_symlink(dir / "relative.qdl", dir / "absolute.qdl");
    fs::create_symlink("real/missing.qdl", dir / "dangling.qdl");

    ASSERT_TRUE(CAtomicFileWriter::WriteFile((dir / "absolute.qdl").string(), "through two links"));
    EXPECT_TRUE(fs::is_symlink(dir / "absolute.qdl"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.qdl"));
    EXPECT_EQ(ReadBytes(dir / "real" / "log.qdl"), "through two links");

    ASSERT_TRUE(CAtomicFileWriter::WriteFile((dir / "dangling.qdl").string(), "created"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.qdl"));
    EXPECT_EQ(ReadBytes(dir / "real" / "missing.qdl"), "created");
}

TEST_F(CAtomicFileWriterTest, ANameAtTheLengthLimitCanBeSaved)
{
    // Linux file systems commonly limit a name to 255 bytes, so a temporary name formed by
    // lengthening this one could not be created.
    const std::string longest = (dir / std::string(255, 'n')).string();
    ASSERT_TRUE(CAtomicFileWriter::WriteFile(longest, "fits"));
    EXPECT_EQ(ReadBytes(longest), "fits");
    // The two entries are the fixture's log.qdl and the new file.
    EXPECT_EQ(FilesIn(dir), 2u);
}

} // namespace
