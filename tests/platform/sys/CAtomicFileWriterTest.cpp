#include "platform/sys/CAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
        dir = std::filesystem::temp_directory_path() /
              ("quendal-atomic-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        target = (dir / "log.qdl").string();
        std::ofstream(target) << "previous";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string target;
};

TEST_F(CAtomicFileWriterTest, CommitReplacesTheTargetWholly)
{
    CAtomicFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    writer.Stream() << std::string(3 << 20, 'x');
    EXPECT_EQ(ReadFile(target), "previous") << "nothing reaches the target before Commit";
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadFile(target).size(), 3u << 20);
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(CAtomicFileWriterTest, AWriterAbandonedMidwayLeavesTheTargetAndNoTemporaryFile)
{
    {
        CAtomicFileWriter writer(target);
        writer.Stream() << "half";
    }
    EXPECT_EQ(ReadFile(target), "previous");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(CAtomicFileWriterTest, AFailedStreamIsNotCommitted)
{
    CAtomicFileWriter writer(target);
    writer.Stream() << "data";
    writer.Stream().setstate(std::ios::failbit);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(ReadFile(target), "previous");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(CAtomicFileWriterTest, AMissingFolderFailsWithoutCreatingAnything)
{
    CAtomicFileWriter writer((dir / "no" / "such" / "file").string());
    EXPECT_FALSE(writer.IsOpen());
    writer.Stream() << "x";
    EXPECT_FALSE(writer.Commit());
}

}  // namespace
