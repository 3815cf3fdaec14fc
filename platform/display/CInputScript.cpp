/*
 * Turns a script text into a list of steps, or into one error that names the file and, for a bad
 * line, its number. Load reads the file, Parse cuts it into lines and gives each to a CLineParser,
 * which checks the arguments and fills one ScriptStep, and CheckOutputs then tests the files that
 * the steps will write. The current screen size is carried from line to line, so pen positions are
 * checked against the size in force at their line. The stored steps are emptied first and filled
 * only when the whole text has parsed, so a failure leaves no partial script.
 */
#include "platform/display/CInputScript.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/ScreenSize.h"
#include "platform/base/TextScanner.h"
#include "platform/base/VirtualKeys.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/MessageText.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

struct KeyName {
    std::string_view name;
    uint32_t key;
};

// Several names may stand for one key, as Return and Enter do. Letters, digits and F1 to F12 are
// missing because KeyFromName works them out before it searches here.
constexpr std::array kKeyNames{
    KeyName{"Backspace", VK_BACK}, KeyName{"Tab", VK_TAB},       KeyName{"Return", VK_RETURN},
    KeyName{"Enter", VK_RETURN},   KeyName{"Shift", VK_SHIFT},   KeyName{"Control", VK_CONTROL},
    KeyName{"Ctrl", VK_CONTROL},   KeyName{"Alt", VK_MENU},      KeyName{"Escape", VK_ESCAPE},
    KeyName{"Esc", VK_ESCAPE},     KeyName{"Space", VK_SPACE},   KeyName{"PageUp", VK_PRIOR},
    KeyName{"PageDown", VK_NEXT},  KeyName{"End", VK_END},       KeyName{"Home", VK_HOME},
    KeyName{"Left", VK_LEFT},      KeyName{"Up", VK_UP},         KeyName{"Right", VK_RIGHT},
    KeyName{"Down", VK_DOWN},      KeyName{"Insert", VK_INSERT}, KeyName{"Delete", VK_DELETE},
};

// A decimal number of at most ten digits, no sign, at most max.
bool ParseNumber(std::string_view word, uint64_t max, uint64_t* value)
{
    // Ten digits are enough for UINT32_MAX, 4294967295, which is the limit passed for coordinates.
    return word.size() <= 10 && ParseWholeNumber<uint64_t>(word, 0, max, value);
}

// Splits the words of a command's arguments; false when there are not exactly count of them.
bool TakeWords(std::string_view rest, size_t count, std::string_view* words)
{
    // An empty word means too few arguments, and anything but blanks left at the end means too
    // many. For a count of 2, "10" fails in the loop and "10 20 30" fails after it.
    for (size_t i = 0; i < count; ++i) {
        words[i] = TakeWord(&rest);
        if (words[i].empty())
            return false;
    }
    return TrimLeft(rest).empty();
}

// Parses the command of one line into a step. The three pointers are borrowed and must outlive the
// parser. On false, *m_reason holds the cause without file or line, which CInputScript::Parse puts
// in front, and the step may be partly filled and is not to be used.
class CLineParser {
public:
    CLineParser(SIZE* screen, ScriptStep* step, std::string* reason) : m_screen(screen), m_step(step), m_reason(reason)
    {
    }

    // Command names are matched exactly, so Tap is an unknown command, while key names may be
    // written in either case.
    bool Parse(std::string_view command, std::string_view rest)
    {
        using Kind = ScriptStep::Kind;
        if (command == "wait")
            return ParseWait(rest);
        if (command == "tap")
            return ParsePen(Kind::Tap, command, rest);
        if (command == "down")
            return ParsePen(Kind::Down, command, rest);
        if (command == "move")
            return ParsePen(Kind::Move, command, rest);
        if (command == "up")
            return ParsePen(Kind::Up, command, rest);
        if (command == "dbltap")
            return ParsePen(Kind::DoubleTap, command, rest);
        if (command == "key")
            return ParseKey(rest);
        if (command == "type")
            return ParseText(rest);
        if (command == "screen")
            return ParseScreen(rest);
        if (command == "screenshot")
            return ParseScreenshot(rest);
        if (command == "windows")
            return ParseReport(ScriptStep::Kind::Windows, command, rest);
        if (command == "sounds")
            return ParseReport(ScriptStep::Kind::Sounds, command, rest);
        if (command == "close")
            return ParseClose(rest);
        return Fail("unknown command " + QuoteForMessage(command));
    }

private:
    bool Fail(std::string reason)
    {
        *m_reason = std::move(reason);
        return false;
    }

    bool ParseWait(std::string_view rest)
    {
        std::string_view word;
        uint64_t ms = 0;
        if (!TakeWords(rest, 1, &word))
            return Fail("wait takes one number of milliseconds");
        if (!ParseNumber(word, CInputScript::kMaxWaitMs, &ms))
            return Fail("wait takes milliseconds from 0 to " + std::to_string(CInputScript::kMaxWaitMs) + ", not " +
                        QuoteForMessage(word));
        m_step->kind = ScriptStep::Kind::Wait;
        m_step->ms = static_cast<uint32_t>(ms);
        return true;
    }

    bool ParseCoordinate(std::string_view word, char axis, LONG limit, int* value)
    {
        uint64_t v = 0;
        if (!ParseNumber(word, UINT32_MAX, &v))
            return Fail(std::string(1, axis) + " must be a whole number of pixels, not " + QuoteForMessage(word));
        // Positions run from 0 to limit - 1: on a screen 240 pixels wide, x 239 passes and 240
        // fails. The comparison is made on the 64-bit value, before the cast to int could cut it.
        if (v >= static_cast<uint64_t>(limit))
            return Fail(std::string(1, axis) + " " + std::string(word) + " is outside the " +
                        std::to_string(m_screen->cx) + "x" + std::to_string(m_screen->cy) + " screen");
        *value = static_cast<int>(v);
        return true;
    }

    bool ParsePen(ScriptStep::Kind kind, std::string_view command, std::string_view rest)
    {
        std::string_view words[2];
        if (!TakeWords(rest, 2, words))
            return Fail(std::string(command) + " takes two numbers, X and Y");
        m_step->kind = kind;
        // x is checked first, so when both numbers are wrong the message is about x.
        return ParseCoordinate(words[0], 'x', m_screen->cx, &m_step->x) &&
               ParseCoordinate(words[1], 'y', m_screen->cy, &m_step->y);
    }

    bool ParseKey(std::string_view rest)
    {
        std::string_view name;
        if (!TakeWords(rest, 1, &name))
            return Fail("key takes one key name");
        if (!CInputScript::KeyFromName(name, &m_step->key))
            return Fail("unknown key " + QuoteForMessage(name));
        m_step->kind = ScriptStep::Kind::Key;
        return true;
    }

    bool ParseText(std::string_view rest)
    {
        // Only the blanks before the text are dropped; those at its end are typed.
        std::string_view text = TrimLeft(rest);
        if (text.empty())
            return Fail("type needs the text to type");
        for (char c : text) {
            // The cast matters where char is signed: the bytes of a UTF-8 sequence, 0x80 and up,
            // would be negative there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return Fail("type text holds a control character; use key for such keys");
        }
        // The conversion replaces a broken sequence rather than failing, so a text that does not come back
        // unchanged was not valid UTF-8.
        WString wide = Utf8ToWide(text);
        if (WideToUtf8(wide) != text)
            return Fail("type text is not valid UTF-8");
        m_step->kind = ScriptStep::Kind::Text;
        m_step->text = std::move(wide);
        return true;
    }

    bool ParseScreen(std::string_view rest)
    {
        std::string_view word;
        if (!TakeWords(rest, 1, &word))
            return Fail("screen takes one size, WIDTHxHEIGHT");
        if (!ParseScreenSize(word, &m_step->x, &m_step->y))
            return Fail("screen takes WIDTHxHEIGHT with sides from " + std::to_string(kMinScreenSide) + " to " +
                        std::to_string(kMaxScreenSide) + ", not " + QuoteForMessage(word));
        // The new size also replaces the one the parser checks against, so pen lines after this
        // one may use the whole of the new screen and nothing beyond it.
        m_step->kind = ScriptStep::Kind::Screen;
        *m_screen = SIZE{m_step->x, m_step->y};
        return true;
    }

    bool ParseScreenshot(std::string_view rest)
    {
        // The whole rest of the line is the path, so a name may have spaces inside it. It must be
        // longer than the extension: .png alone is refused, while a.PNG is accepted.
        std::string_view path = Trim(rest);
        constexpr std::string_view kExtension = ".png";
        if (path.size() <= kExtension.size() ||
            !EqualsIgnoringCase(path.substr(path.size() - kExtension.size()), kExtension))
            return Fail("screenshot takes the name of a .png file");
        m_step->kind = ScriptStep::Kind::Screenshot;
        m_step->path = std::string(path);
        return true;
    }

    bool ParseReport(ScriptStep::Kind kind, std::string_view command, std::string_view rest)
    {
        std::string_view path = Trim(rest);
        if (path.empty())
            return Fail(std::string(command) + " takes the name of the file to write");
        m_step->kind = kind;
        m_step->path = std::string(path);
        return true;
    }

    bool ParseClose(std::string_view rest)
    {
        if (!TrimLeft(rest).empty())
            return Fail("close takes nothing after it");
        m_step->kind = ScriptStep::Kind::Close;
        return true;
    }

    SIZE* m_screen;
    ScriptStep* m_step;
    std::string* m_reason;
};

} // namespace

bool CInputScript::KeyFromName(std::string_view name, uint32_t* key)
{
    // The virtual key code of a letter is its upper-case ASCII code, so q and Q both give 0x51. A
    // lone F is taken here as the letter, before the function keys are tried.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
        *key = static_cast<uint32_t>(AsciiLower(name[0]) - 'a' + 'A');
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        *key = static_cast<uint32_t>(name[0]);
        return true;
    }
    uint64_t n = 0;
    // f5 gives VK_F1 + 4. F13 is over the limit of 12, and the test of name[1] refuses a leading
    // zero, as in F05; such names then fail in the table as well.
    if (name.size() >= 2 && AsciiLower(name[0]) == 'f' && ParseNumber(name.substr(1), 12, &n) && n >= 1 &&
        name[1] != '0') {
        *key = VK_F1 + static_cast<uint32_t>(n) - 1;
        return true;
    }
    for (const KeyName& entry : kKeyNames) {
        if (EqualsIgnoringCase(name, entry.name)) {
            *key = entry.key;
            return true;
        }
    }
    return false;
}

bool CInputScript::Parse(std::string_view text, std::string_view fileName, SIZE screenSize, std::string* error)
{
    m_steps.clear();
    std::vector<ScriptStep> steps;
    SIZE screen = screenSize;
    int lineNumber = 0;
    while (!text.empty()) {
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the file.
        ++lineNumber;
        size_t end = text.find('\n');
        // Without a newline, end is npos and substr takes all that is left, so the last line needs
        // no newline after it.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The carriage return of a CRLF ending goes before the length is checked and before it
        // could become part of a typed text.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        std::string reason;
        auto fail = [&](const std::string& why) {
            *error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // This check and the one for NUL come before comments are skipped, so they hold for
        // comment lines too.
        if (line.size() > kMaxLineBytes)
            return fail("line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (line.find('\0') != std::string_view::npos)
            return fail("line holds a NUL byte");
        std::string_view rest = TrimLeft(line);
        if (rest.empty() || rest.front() == '#')
            continue;

        ScriptStep step;
        // Kept in the step because errors found after parsing, such as an output that cannot be
        // written, must still name their line.
        step.line = lineNumber;
        std::string_view command = TakeWord(&rest);
        if (!CLineParser(&screen, &step, &reason).Parse(command, rest))
            return fail(reason);
        steps.push_back(std::move(step));
    }
    m_steps = std::move(steps);
    m_fileName = std::string(fileName);
    return true;
}

bool CInputScript::Load(const std::string& path, SIZE screenSize, std::string* error)
{
    m_steps.clear();
    std::string text;
    FileReadStatus status = ReadRegularFile(path, kMaxFileBytes, &text);
    if (status != FileReadStatus::Read) {
        *error = path + ": " + FileReadProblem(status, kMaxFileBytes, errno);
        return false;
    }
    // The outputs are checked only once the whole script has parsed, since CheckOutputs goes
    // through m_steps. A caller that uses Parse directly gets no such check.
    return Parse(text, path, screenSize, error) && CheckOutputs(error);
}

// A file the script writes that stands there as no regular file (a FIFO, a device such as /dev/full, a
// folder) is refused with the script, before the run starts, rather than replaced when its line comes.
bool CInputScript::CheckOutputs(std::string* error)
{
    for (const ScriptStep& step : m_steps) {
        // Only screenshot, windows and sounds lines set a path, and their parsers refuse an empty
        // one, so an empty path means a step that writes no file.
        if (step.path.empty())
            continue;
        const std::string problem = CAtomicFileWriter::TargetProblem(step.path);
        if (problem.empty())
            continue;
        *error = m_fileName + ":" + std::to_string(step.line) + ": " + QuoteForMessage(step.path) + ": " + problem;
        // The message is built before this because step refers into m_steps; after the clear,
        // neither it nor the loop may be used again.
        m_steps.clear();
        return false;
    }
    return true;
}
