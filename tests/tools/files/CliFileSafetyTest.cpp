// quendal-cli on files a damaged disk, a careless user or a hostile neighbour hands it: limits, odd
// file types, permissions, links and names. The program runs without a shell, so that any bytes reach it
// as they are.

#include "netlog/CNetworkLog.h"
#include "platform/sys/CFileLock.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"
#include "tests/RequiredTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status;
    std::string err;
};

struct CliCall {
    std::vector<std::string> args;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

class CliFileSafetyTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // A log of count networks, as the program saves them.
    std::string WriteLog(const std::string& name, int count)
    {
        CNetworkLog log;
        for (int i = 0; i < count; ++i) {
            CNetworkRecord r;
            r.id = i;
            r.bssid[5] = static_cast<BYTE>(i + 1);
            r.ssid[0] = u'N';
            r.bestRssi = -50;
            EXPECT_TRUE(log.InsertRecord(r));
        }
        std::ofstream out(PathOf(name), std::ios::binary);
        log.WriteLogFile(out);
        return PathOf(name);
    }

    // Runs quendal-cli with exactly these arguments; its standard error is kept.
    CliRun Cli(const CliCall& call)
    {
        const std::string err = PathOf("stderr.txt");
        pid_t child = ::fork();
        if (child == 0) {
            int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int nullFd = ::open("/dev/null", O_RDWR);
            ::dup2(nullFd, 0);
            ::dup2(nullFd, 1);
            ::dup2(errFd, 2);
            rlimit limit{call.fileSizeLimit, call.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const std::string program = std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli";
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& arg : call.args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadBytes(err)};
    }

    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().extension() == ".tmp")
                names.push_back(entry.path().filename().string());
        return names;
    }

    CTestFolder m_folder{"cli-files"};
    const std::filesystem::path& m_dir = m_folder.Path();
};

TEST_F(CliFileSafetyTest, ASaveBeyondTheFileSizeLimitFailsAsASave)
{
    const std::string in = WriteLog("in.qdl", 40);
    const std::string out = WriteLog("out.qdl", 1);
    CliRun run = Cli({{"merge", out, in}, 2048});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(out), std::string::npos) << run.err;
    EXPECT_EQ(fs::file_size(out), 9u + 135) << "the target is left as it was";
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CliFileSafetyTest, AMergedPrivateLogStaysPrivate)
{
    const std::string in = WriteLog("in.qdl", 2);
    const std::string out = WriteLog("out.qdl", 1);
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(Cli({{"merge", out, out, in}}).status, 0);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(out), 9u + 2 * 135);
}

// Each of these once hung (a FIFO waits for a writer) or read without end (/dev/zero); each is now
// refused at once with the file named.
TEST_F(CliFileSafetyTest, FilesThatAreNoRegularFilesAreRefusedWithAMessage)
{
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string registry = PathOf("registry.reg");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    for (const Case& c : {
             Case{{"--registry", fifo, "settings"}, 0, fifo + ": not a regular file"},
             Case{{"--registry", "/dev/zero", "settings"}, 0, "/dev/zero: not a regular file"},
             Case{{"--registry", registry, "info", fifo}, 2, fifo + ": cannot be read: not a regular file"},
             Case{{"decode", fifo}, 2, fifo + ": not a regular file"},
             Case{{"decode", "/dev/zero"}, 2, "/dev/zero: not a regular file"},
             Case{{"--registry", registry, "--wlan", "sim:" + fifo, "scan", "--ticks", "1"},
                  2,
                  fifo + ": not a regular file"},
             Case{{"--registry", registry, "--wlan", "sim:/dev/zero", "scan", "--ticks", "1"},
                  2,
                  "/dev/zero: not a regular file"},
             Case{{"--registry", registry, "--demo", "--gps", "sim:" + fifo, "scan", "--ticks", "1"},
                  2,
                  fifo + ": not a regular file"},
         }) {
        CliRun run = Cli({c.args});
        EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_fifo(fifo)) << "the FIFO was never moved aside or replaced";
}

// A save renames its new file over whatever stands at the output's name: over a FIFO or a device node
// (here one like /dev/full) that replaced the node with a file. Such an output is now refused before
// anything is read or written, also behind a symbolic link, and stays what it was.
TEST_F(CliFileSafetyTest, OutputsThatAreNoRegularFilesAreRefusedBeforeAnythingIsWritten)
{
    const std::string in = WriteLog("in.qdl", 2);
    const std::string fifo = PathOf("fifo.qdl");
    const std::string device = PathOf("full.qdl");
    const std::string link = PathOf("link.qdl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Making a device node takes CAP_MKNOD, which CI has and a developer's own account may not.
    REQUIRE_MACHINE(::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0,
                    "a device node cannot be made here: " << std::strerror(errno));
    fs::create_symlink(fifo, link);
    const std::string registry = PathOf("registry.reg");
    for (const std::string& out : {fifo, device, link}) {
        for (const std::vector<std::string>& args : {
                 std::vector<std::string>{"export", in, out},
                 std::vector<std::string>{"merge", out, in},
                 std::vector<std::string>{"--registry", registry, "--data-dir", PathOf("data"), "--demo", "--clock",
                                          "2009-03-01 14:05:09", "scan", "--ticks", "3", "--log", out},
             }) {
            CliRun run = Cli({args});
            EXPECT_EQ(run.status, 2) << args[0] << " " << out << "\n" << run.err;
            EXPECT_NE(run.err.find(out + ": not a regular file"), std::string::npos) << run.err;
        }
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(registry)) << "a refused scan saves no settings";
    EXPECT_FALSE(fs::exists(PathOf("data/autosave-onexit.qdl"))) << "nor an autosave";
    EXPECT_TRUE(Leftovers().empty());
}

// A save that fails says what the system said, with the file's name.
TEST_F(CliFileSafetyTest, WriteFailuresTellTheSystemsReason)
{
    const std::string in = WriteLog("in.qdl", 40);
    fs::create_directories(PathOf("folder.qdl"));
    fs::create_symlink(PathOf("loop-b.qdl"), PathOf("loop-a.qdl"));
    fs::create_symlink(PathOf("loop-a.qdl"), PathOf("loop-b.qdl"));
    struct Case {
        std::string out;
        rlim_t fileSizeLimit;
        std::string told;
    };
    for (const Case& c : {
             Case{PathOf("no-such-folder/out.qdl"), RLIM_INFINITY, ": cannot be written: No such file or directory"},
             Case{PathOf("folder.qdl"), RLIM_INFINITY, ": Is a directory"},
             Case{PathOf("loop-a.qdl"), RLIM_INFINITY, ": Too many levels of symbolic links"},
             Case{PathOf("big.qdl"), 2048, ": cannot be written: File too large"},
         }) {
        CliRun run = Cli({{"export", in, c.out}, c.fileSizeLimit});
        EXPECT_EQ(run.status, 2) << c.out;
        EXPECT_NE(run.err.find(c.out + c.told), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_directory(PathOf("folder.qdl")));
    EXPECT_TRUE(fs::is_symlink(PathOf("loop-a.qdl")));
    EXPECT_TRUE(Leftovers().empty());
}

// Two merges into one log each read it and write it back: the one that renames last used to undo the
// other. A second program holds the output's lock here; the merge names it and leaves the log alone.
TEST_F(CliFileSafetyTest, AMergeIntoALogAnotherProgramHoldsIsRefused)
{
    const std::string in = WriteLog("in.qdl", 3);
    const std::string out = WriteLog("out.qdl", 1);
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(done[1]);
        CFileLock lock;
        char byte = lock.TakeFile(out) == CFileLock::Outcome::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(done[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');

    CliRun refused = Cli({{"merge", out, out, in}});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find(out + " is in use by "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("(process " + std::to_string(holder) + ")"), std::string::npos) << refused.err;
    EXPECT_EQ(fs::file_size(out), 9u + 135) << "the log is left as it was";

    ::close(done[1]);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    CliRun merged = Cli({{"merge", out, out, in}});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(fs::file_size(out), 9u + 3 * 135);
    EXPECT_FALSE(fs::exists(out + ".lock")) << "the lock file goes with the lock";
}

// A settings file that cannot be read is set aside, and the one written in its place is as private.
TEST_F(CliFileSafetyTest, ASettingsFileWrittenInPlaceOfADamagedOneKeepsItsMode)
{
    const std::string registry = PathOf("registry.reg");
    std::ofstream(registry) << "not a settings file\n";
    fs::permissions(registry, fs::perms::owner_read | fs::perms::owner_write);
    CliRun run = Cli({{"--registry", registry, "--data-dir", m_dir.string(), "--demo", "--clock", "2009-03-01 14:05:09",
                       "scan", "--ticks", "1"}});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(fs::exists(registry + ".bad"));
    EXPECT_NE(ReadBytes(registry).find("Software\\Quendal"), std::string::npos);
    EXPECT_EQ(fs::status(registry).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Linux file names are bytes: one that is not UTF-8 reaches the file system exactly as given, in and out.
TEST_F(CliFileSafetyTest, FileNamesThatAreNotUtf8AreUsedAsGiven)
{
    const std::string in = WriteLog("caf\xe9.qdl", 2);
    const std::string kml = PathOf("carte \xe9t\xe9.kml");
    const std::string merged = PathOf("fusion\xff.qdl");
    const std::string dataDir = PathOf("donn\xe9\x65s");
    fs::create_directories(dataDir);

    CliRun exported = Cli({{"export", in, kml}});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(fs::exists(kml));
    CliRun merge = Cli({{"merge", merged, in}});
    EXPECT_EQ(merge.status, 0) << merge.err;
    EXPECT_EQ(fs::file_size(merged), 9u + 2 * 135);
    EXPECT_EQ(Cli({{"info", merged}}).status, 0);
    CliRun scan = Cli({{"--registry", PathOf("registry.reg"), "--demo", "--data-dir", dataDir, "--clock",
                        "2009-03-01 14:05:09", "scan", "--ticks", "3"}});
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "autosave-onexit.qdl")) << scan.err;
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find("\xef\xbf\xbd"), std::string::npos)
            << "no name was rewritten with U+FFFD";
}

TEST_F(CliFileSafetyTest, NamesUpToTheLengthLimitCanBeSaved)
{
    const std::string in = WriteLog("in.qdl", 2);
    for (size_t length : {243u, 250u, 255u}) {
        const std::string out = PathOf(std::string(length - 4, 'n') + ".qdl");
        CliRun run = Cli({{"merge", out, in}});
        EXPECT_EQ(run.status, 0) << length << "\n" << run.err;
        EXPECT_EQ(fs::file_size(out), 9u + 2 * 135) << length;
    }
}

// A scenario or track is outside text: an error about one of its words shows the word inert and short.
TEST_F(CliFileSafetyTest, ErrorsQuoteTheOffendingWordEscapedAndCut)
{
    const std::string hostile = "\x1b]0;owned\x07" + std::string(100000, 'w');
    std::ofstream(PathOf("bad.scn")) << "driver ok\n" << hostile << " 1\n";
    std::ofstream(PathOf("bad.trk")) << "quendal-track 1\n" << hostile << " 47.5 19 1 7 11 1\n";
    const std::string registry = PathOf("registry.reg");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--registry", registry, "--wlan", "sim:" + PathOf("bad.scn"), "scan"},
          std::vector<std::string>{"--registry", registry, "--demo", "--gps", "sim:" + PathOf("bad.trk"), "scan"}}) {
        CliRun run = Cli({args});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("'\\x1B]0;owned\\x07" + std::string(70, 'w') + "'..."), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
        EXPECT_LT(run.err.size(), 1000u);
    }
}

} // namespace
