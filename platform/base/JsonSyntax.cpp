/*
 * Checks a text against the JSON grammar and cuts its outermost container into views of the
 * caller's text, decoding nothing. ReadJsonObject and ReadJsonArray clear the caller's list and
 * run a fresh JsonReader, whose Document descends through Value into Object and Array. These share
 * one position, m_pos, which is not wound back on failure, so the first false ends the whole read.
 * Items are stored as they are passed: after a false result the list may hold those read before
 * the fault. The views are valid only as long as the text behind them.
 */
#include "platform/base/JsonSyntax.h"

#include <cstring>

namespace {

// A recursive-descent reader that only moves forward; each function consumes one production or fails.
// The members or elements of the outermost container go to the lists given, when given.
class JsonReader {
public:
    JsonReader(std::string_view text, std::vector<JsonMember>* members, std::vector<std::string_view>* elements)
        : m_text(text), m_members(members), m_elements(elements)
    {
    }

    // A document whose outermost value starts with first ('{' or '[').
    bool Document(char first)
    {
        SkipSpace();
        if (Peek() != first)
            return false;
        if (!Value(0))
            return false;
        SkipSpace();
        // Anything but blanks after the value fails the document, as in "{} x".
        return m_pos == m_text.size();
    }

private:
    // strchr also finds the set's terminator, so '\0' is ruled out first; otherwise SkipSpace
    // would not stop at the end, where Peek gives '\0'.
    static bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    bool Take(char c)
    {
        if (AtEnd() || Peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    void SkipSpace()
    {
        while (IsOneOf(Peek(), " \t\r\n"))
            ++m_pos;
    }

    bool Value(int depth)
    {
        // depth counts the containers around this value, 0 for the outermost. The sixteenth nested
        // container is entered with depth 15 and can only be empty, since a value inside it
        // arrives with 16.
        if (depth >= kMaxJsonDepth)
            return false;
        switch (Peek()) {
        case '{':
            return Object(depth + 1);
        case '[':
            return Array(depth + 1);
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        // The end of the text lands here too, and Number fails for want of a digit.
        default:
            return Number();
        }
    }

    bool Object(int depth)
    {
        Take('{');
        SkipSpace();
        if (Take('}'))
            return true;
        while (true) {
            // After a comma a key must follow, so "{"a":1,}" fails in String.
            SkipSpace();
            size_t keyStart = m_pos;
            if (!String())
                return false;
            // Drops both quotes: for "ab" starting at 5, m_pos is now 9, giving 2 characters from
            // 6.
            std::string_view key = m_text.substr(keyStart + 1, m_pos - keyStart - 2);
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
            size_t valueStart = m_pos;
            if (!Value(depth))
                return false;
            // Depth 1 is the outermost object; deeper members appear only within their parent's
            // value text.
            if (depth == 1 && m_members)
                m_members->push_back({key, m_text.substr(valueStart, m_pos - valueStart)});
            SkipSpace();
            if (Take('}'))
                return true;
            if (!Take(','))
                return false;
        }
    }

    bool Array(int depth)
    {
        Take('[');
        SkipSpace();
        if (Take(']'))
            return true;
        while (true) {
            SkipSpace();
            size_t valueStart = m_pos;
            if (!Value(depth))
                return false;
            if (depth == 1 && m_elements)
                m_elements->push_back(m_text.substr(valueStart, m_pos - valueStart));
            SkipSpace();
            if (Take(']'))
                return true;
            if (!Take(','))
                return false;
        }
    }

    bool String()
    {
        if (!Take('"'))
            return false;
        while (!AtEnd()) {
            // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and fail as
            // control characters.
            unsigned char c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            // Escape consumes the character after the backslash, so an escaped quote does not end
            // the string.
            if (c == '\\' && !Escape())
                return false;
        }
        return false;
    }

    bool Escape()
    {
        if (AtEnd())
            return false;
        char c = m_text[m_pos++];
        if (IsOneOf(c, "\"\\/bfnrt"))
            return true;
        if (c != 'u')
            return false;
        // A text ending within the four digits fails here, as Peek then gives '\0'.
        for (int i = 0; i < 4; ++i, ++m_pos)
            if (!IsOneOf(Peek(), "0123456789abcdefABCDEF"))
                return false;
        return true;
    }

    bool Digits()
    {
        size_t start = m_pos;
        while (IsDigit(Peek()))
            ++m_pos;
        return m_pos > start;
    }

    bool Number()
    {
        Take('-');
        // A leading zero stands alone: "0", "-0" and "0.5" pass, "01" does not.
        if (Take('0')) {
            if (IsDigit(Peek()))
                return false;
        } else if (!Digits()) {
            return false;
        }
        if (Take('.') && !Digits())
            return false;
        if (Take('e') || Take('E')) {
            if (!Take('+'))
                Take('-');
            if (!Digits())
                return false;
        }
        return true;
    }

    bool Word(const char* word)
    {
        size_t length = std::strlen(word);
        // substr shortens to what is left, so a cut-off word just compares unequal. Letters after
        // the word, as in "trueish", are refused by the caller, which expects a separator, a
        // bracket or the end.
        if (m_text.substr(m_pos, length) != word)
            return false;
        m_pos += length;
        return true;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    std::vector<JsonMember>* m_members;
    std::vector<std::string_view>* m_elements;
};

} // namespace

bool ReadJsonObject(std::string_view text, std::vector<JsonMember>* members)
{
    members->clear();
    return JsonReader(text, members, nullptr).Document('{');
}

// Keys compare as written, so an escaped spelling of the same key does not match.
std::optional<std::string_view> FirstJsonMember(const std::vector<JsonMember>& members, std::string_view key)
{
    for (const JsonMember& member : members)
        if (member.key == key)
            return member.value;
    return std::nullopt;
}

bool ReadJsonArray(std::string_view text, std::vector<std::string_view>* elements)
{
    elements->clear();
    return JsonReader(text, nullptr, elements).Document('[');
}
