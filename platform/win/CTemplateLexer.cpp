/*
 * Cuts template bytes into lines and each line into tokens, checking the size limits before it
 * scans. Split walks the input line by line and hands each to SplitLine, which calls ReadQuoted
 * for quoted texts and stops at the first error. ToNumber is a separate step: the caller decides
 * which words have to be numbers.
 */
#include "platform/win/CTemplateLexer.h"

#include "platform/sys/CodePage.h"

#include <cerrno>
#include <cstdlib>

namespace {
bool IsBlank(char c)
{
    // Counting '\r' as blank lets files with CRLF line ends read like those with LF alone.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string Where(int line, const char* reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

// Reads one quoted text starting after its opening quote; false when the line ends first.
bool ReadQuoted(std::string_view line, size_t* pos, std::string* utf8)
{
    while (*pos < line.size()) {
        char c = line[(*pos)++];
        if (c == '"')
            return true;
        // A backslash escapes only a quote or another backslash; before any other character it
        // stays in the text, so "a\b" keeps all three characters.
        if (c == '\\' && *pos < line.size() && (line[*pos] == '"' || line[*pos] == '\\'))
            c = line[(*pos)++];
        utf8->push_back(c);
    }
    return false;
}

bool SplitLine(std::string_view text, int number, CTemplateLexer::Line* line, std::string* error)
{
    line->number = number;
    size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        if (IsBlank(c)) {
            ++pos;
            continue;
        }
        if (c == '#')
            break;
        CTemplateLexer::Token token;
        if (c == '"') {
            ++pos;
            std::string utf8;
            if (!ReadQuoted(text, &pos, &utf8)) {
                *error = Where(number, "text without its closing quote");
                return false;
            }
            token.text = Utf8ToWide(utf8);
            token.quoted = true;
        } else {
            size_t end = pos;
            // A word also ends at a quote or '#', even without a blank: abc"d"#e gives the word
            // abc, the text d and a comment.
            while (end < text.size() && !IsBlank(text[end]) && text[end] != '"' && text[end] != '#')
                ++end;
            token.word = std::string(text.substr(pos, end - pos));
            pos = end;
        }
        line->tokens.push_back(std::move(token));
    }
    return true;
}
} // namespace

bool CTemplateLexer::Split(std::span<const uint8_t> bytes, std::vector<Line>* lines, std::string* error)
{
    lines->clear();
    if (bytes.size() > kMaxBytes) {
        *error = "template larger than 1 MiB";
        return false;
    }
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    int number = 0;
    while (!all.empty()) {
        size_t end = all.find('\n');
        // When the last line has no newline, end is npos: substr then takes the rest, and the next
        // statement empties the input so that the loop ends.
        std::string_view text = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++number;
        if (text.size() > kMaxLineLength) {
            *error = Where(number, "line longer than 4096 bytes");
            return false;
        }
        Line line;
        if (!SplitLine(text, number, &line, error))
            return false;
        if (!line.tokens.empty())
            lines->push_back(std::move(line));
    }
    return true;
}

bool CTemplateLexer::ToNumber(const Token& token, int64_t min, int64_t max, int64_t* value)
{
    // Twenty characters are enough for the longest 64-bit decimal, -9223372036854775808.
    if (token.quoted || token.word.empty() || token.word.size() > 20)
        return false;
    const char* begin = token.word.c_str();
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(begin, &end, 0);
    // The end pointer must reach the end of the word, so "12px" is refused instead of being read
    // as 12; errno catches values that overflow.
    if (errno != 0 || end != begin + token.word.size() || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}
