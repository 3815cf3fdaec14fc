// Bad input as a user meets it, through the real quendal on the headless screen: backend files that
// cannot be read, a settings file that is damaged or a folder, a log file that is not a log, a data
// folder that cannot be written and a disk that fills during the autosaves. The window runs on where it
// can, and what was on disk before is still there afterwards.

#include "CQuendalRun.h"
#include "ScreenPoints.h"

#include "tests/netlog/ExternalTool.h"

#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTrack = "quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n";
constexpr const char* kSettingsKey = "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n";
// The sound switch of the Options page, reached from the Scanner page: a change that lands in the
// settings file only when the window still takes taps.
std::string TurnTheSoundOn()
{
    return Tap(kOptionsTab) + "wait 100\n" + Tap(kSoundSwitch) + "wait 100\n";
}
// Bytes an earlier run left in the data folder; no run may change them unless it saves the log whole.
constexpr const char* kEarlierAutosave = "QDL00 an earlier autosave";

// Thirty open networks: an autosave of them is 4059 bytes.
std::string ThirtyNetworks()
{
    std::string scenario = "adapter wlan0 wireless\n";
    for (int i = 10; i < 40; ++i)
        scenario += "network 00:1a:2b:00:00:" + std::to_string(i) + " ssid=\"Net-" + std::to_string(i) +
                    "\" channel=6 signal=-60\n";
    return scenario;
}

// As root a file's or a folder's mode alone would not stop the program: it runs without the capability that
// overrides file modes.
std::string WithoutFileModeOverride()
{
    return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search" : "";
}

class BadInput : public CQuendalRun {
protected:
    void SetUp() override
    {
        CQuendalRun::SetUp();
        Write("scenario.scn", ThirtyNetworks());
        Write("track.trk", kTrack);
    }

    std::string Stderr() const { return ReadBytes(dir / "stderr.txt"); }

    // A data folder of its own holding the autosaves of an earlier run.
    fs::path DataFolderWithEarlierAutosaves()
    {
        const fs::path data = dir / "data";
        fs::create_directories(data);
        for (const char* name : {"autosave-timed.qdl", "autosave-onexit.qdl"})
            std::ofstream(data / name, std::ios::binary) << kEarlierAutosave;
        return data;
    }

    // A run of 61 s, so that the timed autosave and the one at exit both try to write, with the sound
    // turned on after the timed one; the data folder is told as given.
    int RunPastTheAutosaves(const fs::path& data, const std::string& launcher)
    {
        return Run(std::string("wait 61000\n") + TurnTheSoundOn() + "close\n", "--data-dir '" + data.string() + "'",
                   launcher);
    }

    // Both autosaves told on stderr as not written, the earlier files as they were and nothing else
    // left in the folder, and the settings written after the window took a tap.
    void ExpectNothingLost(const fs::path& data)
    {
        for (const char* name : {"autosave-timed.qdl", "autosave-onexit.qdl"}) {
            EXPECT_NE(Stderr().find("the autosave " + (data / name).string() + " cannot be written"), std::string::npos)
                << name << "\n"
                << Stderr();
            EXPECT_EQ(ReadBytes(data / name), kEarlierAutosave) << name;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 2) << "no temporary files";
        EXPECT_NE(ReadBytes(dir / "registry.reg").find("\"SoundOff\"=dword:00000000"), std::string::npos)
            << ReadBytes(dir / "registry.reg");
    }
};

TEST_F(BadInput, BackendFilesThatCannotBeReadStopTheRunBeforeAWindowOpens)
{
    fs::create_directories(dir / "afolder");
    struct Case {
        const char* name;
        std::string options;
        std::string told;
    };
    const Case cases[] = {
        {"a missing scenario", "--wlan sim:'" + Path("missing.scn") + "'", Path("missing.scn") + ": "},
        {"a folder as the scenario", "--wlan sim:'" + Path("afolder") + "'", Path("afolder") + ": "},
        {"a missing track", "--gps sim:'" + Path("missing.trk") + "'", Path("missing.trk") + ": "},
        {"a folder as the track", "--gps sim:'" + Path("afolder") + "'", Path("afolder") + ": "},
        {"a folder as the script", "--script '" + Path("afolder") + "'", Path("afolder") + ": "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("wait 100\nwindows " + Path("never.jsonl") + "\n", c.options), 2) << c.name;
        EXPECT_NE(Stderr().find(c.told), std::string::npos) << c.name << ": " << Stderr();
        EXPECT_FALSE(fs::exists(dir / "never.jsonl")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "registry.reg")) << c.name << ": nothing ran, nothing was saved";
    }
}

TEST_F(BadInput, SettingsThatCannotBeReadGiveTheDefaultsAndAreKept)
{
    const std::string damaged = std::string("garbage\0\x01\n", 10) + kSettingsKey;
    Write("registry.reg", damaged);
    ASSERT_EQ(Run("wait 1000\n" + TurnTheSoundOn()), 0) << Stderr();
    EXPECT_EQ(ReadBytes(dir / "registry.reg.bad"), damaged);
    EXPECT_NE(ReadBytes(dir / "registry.reg").find("\"SoundOff\"=dword:00000000"), std::string::npos);

    // A folder where the settings file should be is left alone: the run goes on and says so at the end.
    fs::create_directories(dir / "settings-folder" / "inside");
    ASSERT_EQ(Run("wait 1000\n" + TurnTheSoundOn() + "windows " + Path("ran.jsonl") + "\n",
                  "--registry '" + Path("settings-folder") + "'"),
              0)
        << Stderr();
    EXPECT_TRUE(fs::is_directory(dir / "settings-folder" / "inside"));
    EXPECT_TRUE(fs::exists(dir / "ran.jsonl"));
    EXPECT_NE(Stderr().find("the settings cannot be saved"), std::string::npos) << Stderr();

    // A settings file the program may not read is neither read nor replaced.
    if (::geteuid() == 0)
        REQUIRE_TOOLS("setpriv");
    const std::string locked = std::string(kSettingsKey) + "\"ScanSpeed\"=dword:00000004\n";
    Write("registry.reg", locked);
    fs::permissions(dir / "registry.reg", fs::perms::none);
    ASSERT_EQ(Run("wait 1000\n" + TurnTheSoundOn(), "", WithoutFileModeOverride()), 0) << Stderr();
    fs::permissions(dir / "registry.reg", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(dir / "registry.reg"), locked);
    EXPECT_NE(Stderr().find("the settings cannot be saved"), std::string::npos) << Stderr();
}

TEST_F(BadInput, LogFilesThatCannotBeLoadedOrMergedLeaveTheLogAsItWas)
{
    const std::string notALog = "QDL00 but nothing after it that a log holds";
    Write("notalog.qdl", notALog);
    fs::create_directories(dir / "afolder.qdl");
    // A tap on a button of the page, then a path typed into its file dialog and taken with Return.
    auto chosen = [&](ScreenPoint button, const char* name) {
        return Tap(button) + "type " + Path(name) + "\nkey Return\n";
    };
    // On the Logs page: Load of a missing file (the dialog says so and is cancelled), Load of a folder
    // (the dialog opens it and is cancelled), Merge of a file that is no log (the page says so); then the
    // log is saved.
    const std::string script =
        "wait 2000\n" + Tap(kLogsTab) + "wait 100\n" + chosen(kLoad, "missing.qdl") + "windows " + Path("told.jsonl") +
        "\nkey Return\nkey Escape\n" + chosen(kLoad, "afolder.qdl") + "key Escape\n" + chosen(kMerge, "notalog.qdl") +
        "windows " + Path("merged.jsonl") + "\nkey Return\n" + chosen(kSaveExport, "after.qdl") + "wait 100\n";
    ASSERT_EQ(Run(script), 0) << Stderr();
    EXPECT_NE(Find(Windows("told.jsonl"), "class", "\"QuendalMessageBox\"").line.find("does not exist"),
              std::string::npos);
    EXPECT_EQ(Find(Windows("merged.jsonl"), "class", "\"QuendalMessageBox\"")["message"],
              "\"" + Path("notalog.qdl") + "\\u000aThe file ends early: only its complete networks were read.\"");
    EXPECT_EQ(ReadBytes(dir / "notalog.qdl"), notALog);
    EXPECT_TRUE(fs::is_directory(dir / "afolder.qdl"));
    int status = 0;
    const std::string info =
        RunTool(std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli info '" + Path("after.qdl") + "'", &status);
    EXPECT_NE(info.find("records loaded: 30"), std::string::npos) << info;
}

TEST_F(BadInput, AReadOnlyDataFolderKeepsTheEarlierAutosavesAndTheWindowRunsOn)
{
    if (::geteuid() == 0)
        REQUIRE_TOOLS("setpriv");
    const fs::path data = DataFolderWithEarlierAutosaves();
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(RunPastTheAutosaves(data, WithoutFileModeOverride()), 0) << Stderr();
    fs::permissions(data, fs::perms::owner_write, std::filesystem::perm_options::add);
    ExpectNothingLost(data);
}

TEST_F(BadInput, ADiskThatFillsDuringTheAutosavesKeepsTheEarlierOnesAndTheWindowRunsOn)
{
    REQUIRE_TOOLS("prlimit");
    // A limit of 2 KiB on every file the program writes stands for a disk that has 2 KiB left: the
    // settings file fits, an autosave of thirty networks does not.
    const fs::path data = DataFolderWithEarlierAutosaves();
    ASSERT_EQ(RunPastTheAutosaves(data, "prlimit --fsize=2048"), 0) << Stderr();
    ExpectNothingLost(data);
}

} // namespace
