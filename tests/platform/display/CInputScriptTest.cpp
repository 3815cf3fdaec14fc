/*
 * Parses script text and checks the resulting steps, the wording of the errors and the key names.
 * Parse turns commands into steps that carry their line number; it is given the screen size to
 * start from, and a screen command changes the bounds for the pen positions after it. A bad line
 * ends the parse with one message of file, line and reason, and leaves no steps. Load does the
 * same for a file, under the path it was given.
 */
#include "platform/display/CInputScript.h"

#include "platform/base/VirtualKeys.h"

#include "tests/platform/display/CScratchDirTest.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptStep::Kind;
constexpr SIZE kPortrait{240, 320};

TEST(CInputScriptTest, ReadsEveryCommand)
{
    const char* text = "# a comment\n"
                       "\n"
                       "wait 1500\r\n"
                       "  tap 0 319\n"
                       "down\t10 20\n"
                       "move 11 21\n"
                       "up 12 22\n"
                       "dbltap 239 0\n"
                       "key Return\n"
                       "type Grüße, 𝄞 wifi\n"
                       "screen 320x240\n"
                       "tap 319 0\n"
                       "screenshot out/list view.png  \n"
                       "windows  out/tree.jsonl\n"
                       "sounds out/sounds.txt\n"
                       "close\n";
    CInputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "run.txt", kPortrait, &error)) << error;
    const auto& steps = script.Steps();
    ASSERT_EQ(steps.size(), 14u);

    EXPECT_EQ(steps[0].kind, Kind::Wait);
    EXPECT_EQ(steps[0].ms, 1500u);
    EXPECT_EQ(steps[0].line, 3);
    struct Pen {
        Kind kind;
        int x, y;
    };
    // (0, 319) and (239, 0) are on the last row and the last column of 240x320, still inside.
    const Pen pens[] = {
        {Kind::Tap, 0, 319}, {Kind::Down, 10, 20}, {Kind::Move, 11, 21}, {Kind::Up, 12, 22}, {Kind::DoubleTap, 239, 0}};
    for (size_t i = 0; i < std::size(pens); ++i) {
        EXPECT_EQ(steps[1 + i].kind, pens[i].kind) << i;
        EXPECT_EQ(steps[1 + i].x, pens[i].x) << i;
        EXPECT_EQ(steps[1 + i].y, pens[i].y) << i;
    }
    EXPECT_EQ(steps[6].kind, Kind::Key);
    EXPECT_EQ(steps[6].key, VK_RETURN);
    EXPECT_EQ(steps[7].kind, Kind::Text);
    EXPECT_EQ(steps[7].text, u"Grüße, 𝄞 wifi");
    EXPECT_EQ(steps[8].kind, Kind::Screen);
    // A screen step keeps the width in x and the height in y.
    EXPECT_EQ(steps[8].x, 320);
    EXPECT_EQ(steps[8].y, 240);
    EXPECT_EQ(steps[9].x, 319) << "a tap after the turn is checked against the new size";
    EXPECT_EQ(steps[10].kind, Kind::Screenshot);
    EXPECT_EQ(steps[10].path, "out/list view.png");
    EXPECT_EQ(steps[11].kind, Kind::Windows);
    EXPECT_EQ(steps[11].path, "out/tree.jsonl");
    EXPECT_EQ(steps[12].kind, Kind::Sounds);
    EXPECT_EQ(steps[12].path, "out/sounds.txt");
    EXPECT_EQ(steps[13].kind, Kind::Close);
    EXPECT_EQ(steps[11].line, 14);
    EXPECT_EQ(script.FileName(), "run.txt");
}

TEST(CInputScriptTest, RefusesABadLineWithFileLineAndReason)
{
    struct Case {
        const char* line;
        const char* reason;
    };
    // Command names are case-sensitive. A # after a command opens no comment; on the tap line it
    // counts as extra words. The longest wait has 20 digits, more than 64 bits can hold, and still
    // gets the range message. \xC3 is a lead byte with no byte after it, \xC0\xAF an overlong form
    // of '/'.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"wait", "wait takes one number of milliseconds"},
        {"wait 10 20", "wait takes one number of milliseconds"},
        {"wait -5", "wait takes milliseconds from 0 to 86400000, not '-5'"},
        {"wait 86400001", "wait takes milliseconds from 0 to 86400000, not '86400001'"},
        {"wait 99999999999999999999", "wait takes milliseconds from 0 to 86400000, not '99999999999999999999'"},
        {"wait 1.5", "wait takes milliseconds from 0 to 86400000, not '1.5'"},
        {"tap 10", "tap takes two numbers, X and Y"},
        {"tap 10 20 30", "tap takes two numbers, X and Y"},
        {"tap 10 20 # OK button", "tap takes two numbers, X and Y"},
        {"down x 20", "x must be a whole number of pixels, not 'x'"},
        {"move 10 +2", "y must be a whole number of pixels, not '+2'"},
        {"up 240 0", "x 240 is outside the 240x320 screen"},
        {"dbltap 0 320", "y 320 is outside the 240x320 screen"},
        {"key", "key takes one key name"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"key Return Tab", "key takes one key name"},
        {"type", "type needs the text to type"},
        {"type   ", "type needs the text to type"},
        {"type \xC3", "type text is not valid UTF-8"},
        {"type \xC0\xAF", "type text is not valid UTF-8"},
        {"type a\x1b[1m", "type text holds a control character; use key for such keys"},
        {"screen 240", "screen takes WIDTHxHEIGHT with sides from 64 to 4096, not '240'"},
        {"screen 63x320", "screen takes WIDTHxHEIGHT with sides from 64 to 4096, not '63x320'"},
        {"screen 240x5000", "screen takes WIDTHxHEIGHT with sides from 64 to 4096, not '240x5000'"},
        {"screen 240x320x2", "screen takes WIDTHxHEIGHT with sides from 64 to 4096, not '240x320x2'"},
        {"screenshot", "screenshot takes the name of a .png file"},
        {"screenshot .png", "screenshot takes the name of a .png file"},
        {"screenshot shot.bmp", "screenshot takes the name of a .png file"},
        {"windows  ", "windows takes the name of the file to write"},
        {"sounds", "sounds takes the name of the file to write"},
        {"close now", "close takes nothing after it"},
    };
    for (const Case& c : cases) {
        CInputScript script;
        std::string error;
        // A comment, an empty line and a good tap come first, so the bad line is number 4 and the
        // tap's step has to be dropped again.
        std::string text = "# header\n\ntap 1 1\n" + std::string(c.line) + "\nclose\n";
        EXPECT_FALSE(script.Parse(text, "bad.txt", kPortrait, &error)) << c.line;
        EXPECT_EQ(error, std::string("bad.txt:4: ") + c.reason) << c.line;
        EXPECT_TRUE(script.Steps().empty()) << c.line;
    }
}

TEST(CInputScriptTest, RefusesLinesTooLongOrHoldingNul)
{
    CInputScript script;
    std::string error;
    // Five bytes of command on top of the maximum: 4096 + 5 = 4101.
    std::string longLine = "type " + std::string(CInputScript::kMaxLineBytes, 'a');
    EXPECT_FALSE(script.Parse(longLine, "s", kPortrait, &error));
    EXPECT_EQ(error, "s:1: line is longer than 4096 bytes");
    // The length is given because a plain C string would end at the NUL: 7 bytes for the first
    // line, then 6, the NUL and the newline make 15.
    EXPECT_FALSE(script.Parse(std::string("wait 1\nwait 2\0\n", 15), "s", kPortrait, &error));
    EXPECT_EQ(error, "s:2: line holds a NUL byte");
}

TEST(CInputScriptTest, KnowsKeyNamesWhateverTheirCase)
{
    struct Case {
        const char* name;
        uint32_t key;
    };
    // Function key codes run on from VK_F1, so F5 is VK_F1 + 4. Letters map to the upper-case
    // character whichever case the name has.
    const Case known[] = {
        {"Return", VK_RETURN},  {"enter", VK_RETURN}, {"ESC", VK_ESCAPE}, {"F1", VK_F1}, {"f5", VK_F1 + 4},
        {"F12", VK_F12},        {"a", 'A'},           {"Z", 'Z'},         {"7", '7'},    {"PageDown", VK_NEXT},
        {"backspace", VK_BACK}, {"Left", VK_LEFT}};
    for (const Case& c : known) {
        uint32_t key = 0;
        EXPECT_TRUE(CInputScript::KeyFromName(c.name, &key)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
    // F0 and F13 lie just outside F1 to F12, F01 has a leading zero, and Returns shows that a
    // known name as a prefix is not enough.
    for (const char* unknown : {"", "F0", "F13", "F01", "AB", "#", "Returns"}) {
        uint32_t key = 0;
        EXPECT_FALSE(CInputScript::KeyFromName(unknown, &key)) << unknown;
    }
}

using CInputScriptFileTest = CScratchDirTest;

TEST_F(CInputScriptFileTest, LoadsAFileAndNamesItInErrors)
{
    CInputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Write("good.txt", "wait 5\ntap 1 2\n"), kPortrait, &error)) << error;
    EXPECT_EQ(script.Steps().size(), 2u);

    // The script still holds two steps from good.txt, so the empty list below shows that a failed
    // load clears the earlier script too.
    std::string bad = Write("bad.txt", "wait 5\ntap 1\n");
    EXPECT_FALSE(script.Load(bad, kPortrait, &error));
    EXPECT_EQ(error, bad + ":2: tap takes two numbers, X and Y");
    EXPECT_TRUE(script.Steps().empty()) << "a failed load leaves no half script";
}

TEST_F(CInputScriptFileTest, RefusesWhatIsNoReadableFile)
{
    CInputScript script;
    std::string error;
    std::string missing = PathOf("missing.txt");
    EXPECT_FALSE(script.Load(missing, kPortrait, &error));
    EXPECT_EQ(error, missing + ": No such file or directory");
    // The folder exists, so it is refused for its type and not for being missing.
    EXPECT_FALSE(script.Load(m_dir.string(), kPortrait, &error));
    EXPECT_EQ(error, m_dir.string() + ": not a regular file");
}

} // namespace
