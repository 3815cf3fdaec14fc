#pragma once
// Reads comma-separated text row by row as RFC 4180 writes it: a field in double quotes may hold commas,
// doubled quotes and line breaks; rows end in CR LF, LF or CR. A byte order mark before the first row is
// skipped. Fields are copied out, so the reader only ever walks forward over the text it was given.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CCsvReader {
public:
    explicit CCsvReader(std::string_view text);

    // The next row's fields; false after the last row. An empty line is a row of one empty field.
    bool Next(std::vector<std::string>* fields);

    // The line the row that Next returned last starts on, counted from 1.
    uint32_t Line() const { return m_rowLine; }
    // False when that row's quoted field ran to the end of the text without its closing quote.
    bool RowComplete() const { return m_rowComplete; }

    // The bytes from the reader's position to the end of the current line, taken without quoting rules
    // (for formats that write their names unquoted); false at the end of the text.
    bool NextLine(std::string_view* line);

private:
    void ReadQuoted(std::string* field);
    void ReadPlain(std::string* field);
    // Takes the line break at the position, if there is one, and counts it.
    bool TakeLineBreak();

    std::string_view m_text;
    size_t m_pos = 0;
    uint32_t m_line = 1;
    uint32_t m_rowLine = 0;
    bool m_rowComplete = true;
};
