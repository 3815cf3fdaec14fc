#include "platform/sys/DocumentationFolder.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// The About box names the documentation where the running program has it: beside an installed
// program under whatever prefix the package chose, in the source tree for a program of a build tree.
TEST(DocumentationFolder, IsFoundBesideTheProgramThenInTheSourceTree)
{
    const CTestFolder folder("docs");
    const fs::path& root = folder.Path();
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "usr" / "share" / "doc" / "quendal");
    fs::create_directories(root / "build" / "app");
    fs::create_directories(root / "source" / "docs");
    const std::string source = (root / "source" / "docs").string();
    const std::string beside = "../share/doc/quendal";
    struct Case {
        const char* what;
        fs::path executable;
        std::string sourceDocs;
        std::string expected;
    };
    const Case cases[] = {
        {"installed under /usr, built for /usr/local", root / "usr" / "bin" / "quendal", source,
         (root / "usr" / "share" / "doc" / "quendal").string()},
        {"run from the build tree", root / "build" / "app" / "quendal", source, source},
        {"neither: the configured folder", root / "build" / "app" / "quendal", "", "/usr/local/share/doc/quendal"},
        {"no program path", "", (root / "gone").string(), "/usr/local/share/doc/quendal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentationFolderFor(c.executable.string(), beside, c.sourceDocs, "/usr/local/share/doc/quendal"),
                  c.expected)
            << c.what;
    EXPECT_EQ(DocumentationFolder(), QUENDAL_SOURCE_DIR "/docs") << "the tests run from the build tree";
}
