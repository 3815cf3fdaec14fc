/*
 * Walks a text forward with one position that Next and NextLine share. Next builds a row field by
 * field from ReadQuoted and ReadPlain until TakeLineBreak finds its end, while NextLine hands out
 * the raw line as a view. The text is not copied, so it must outlive the reader and the views.
 */
#include "netlog/CCsvReader.h"

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

CCsvReader::CCsvReader(std::string_view text) : m_text(text)
{
    if (m_text.starts_with(kByteOrderMark))
        m_pos = kByteOrderMark.size();
}

bool CCsvReader::Next(std::vector<std::string>* fields)
{
    fields->clear();
    if (m_pos >= m_text.size())
        return false;
    // Saved before reading, because a quoted field may move m_line on by several lines.
    m_rowLine = m_line;
    m_rowComplete = true;
    for (;;) {
        std::string& field = fields->emplace_back();
        if (m_text[m_pos] == '"')
            ReadQuoted(&field);
        ReadPlain(&field);
        if (m_pos >= m_text.size() || TakeLineBreak())
            return true;
        ++m_pos; // the comma
        // A comma at the very end still opens a field: "a," gives "a" and an empty one. Returning
        // here also keeps the next turn from indexing past the text.
        if (m_pos >= m_text.size()) {
            fields->emplace_back();
            return true;
        }
    }
}

bool CCsvReader::NextLine(std::string_view* line)
{
    if (m_pos >= m_text.size())
        return false;
    m_rowLine = m_line;
    m_rowComplete = true;
    const size_t end = m_text.find_first_of("\r\n", m_pos);
    *line = m_text.substr(m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos);
    m_pos = end == std::string_view::npos ? m_text.size() : end;
    TakeLineBreak();
    return true;
}

// From the opening quote to the closing one; a doubled quote is one quote of the text. What follows the
// closing quote up to the next comma is taken as it stands by ReadPlain.
void CCsvReader::ReadQuoted(std::string* field)
{
    ++m_pos;
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos++];
        if (c == '"') {
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                *field += '"';
                ++m_pos;
                continue;
            }
            return;
        }
        // CR LF inside quotes counts as one line: the CR is passed over here and the LF counted.
        if (c == '\n' || (c == '\r' && (m_pos >= m_text.size() || m_text[m_pos] != '\n')))
            ++m_line;
        *field += c;
    }
    m_rowComplete = false;
}

void CCsvReader::ReadPlain(std::string* field)
{
    const size_t end = m_text.find_first_of(",\r\n", m_pos);
    const size_t stop = end == std::string_view::npos ? m_text.size() : end;
    field->append(m_text.substr(m_pos, stop - m_pos));
    m_pos = stop;
}

bool CCsvReader::TakeLineBreak()
{
    if (m_pos >= m_text.size())
        return false;
    if (m_text[m_pos] == '\r') {
        ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
    } else if (m_text[m_pos] == '\n') {
        ++m_pos;
    } else {
        return false;
    }
    ++m_line;
    return true;
}
