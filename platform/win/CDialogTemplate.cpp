/*
 * Turns the text of a dialog template into the fields and control list of a CDialogTemplate.
 * CTemplateLexer splits the bytes into lines of tokens, and Parse picks a branch by each line's
 * first word. The helpers read the two parts that lines share, four dialog units and a run of
 * style words, and put the line number into their error. The dialog line must come first and
 * appear once; style, font and control lines may follow in any order.
 */
#include "platform/win/CDialogTemplate.h"

#include "platform/win/CTemplateLexer.h"
#include "platform/win/Styles.h"

#include <map>

namespace {
using Tokens = std::vector<CTemplateLexer::Token>;

// Dialog units fit in 16 bits, as on the handheld.
constexpr int64_t kMinUnits = -32768;
constexpr int64_t kMaxUnits = 32767;

// The names a template may use. Lookup is by exact spelling, so a lower-case name is unknown, and
// a name missing here makes Parse fail unless it reads as a number.
const std::map<std::string, DWORD>& StyleNames()
{
    static const std::map<std::string, DWORD> names = {
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_DLGFRAME", WS_DLGFRAME},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
        {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CONTROL", DS_CONTROL},
        {"DS_CENTER", DS_CENTER},
        {"DS_SHELLFONT", DS_SHELLFONT},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_OWNERDRAW", BS_OWNERDRAW},
        {"BS_BITMAP", BS_BITMAP},
        {"BS_LEFT", BS_LEFT},
        {"BS_RIGHT", BS_RIGHT},
        {"BS_CENTER", BS_CENTER},
        {"BS_PUSHLIKE", BS_PUSHLIKE},
        {"BS_MULTILINE", BS_MULTILINE},
        {"BS_NOTIFY", BS_NOTIFY},
        {"BS_FLAT", BS_FLAT},
        {"SS_LEFT", SS_LEFT},
        {"SS_CENTER", SS_CENTER},
        {"SS_RIGHT", SS_RIGHT},
        {"SS_NOTIFY", SS_NOTIFY},
        {"SS_NOPREFIX", SS_NOPREFIX},
        {"ES_LEFT", ES_LEFT},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"CBS_SIMPLE", CBS_SIMPLE},
        {"CBS_DROPDOWN", CBS_DROPDOWN},
        {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
        {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
        {"CBS_SORT", CBS_SORT},
        {"LVS_REPORT", LVS_REPORT},
        {"LVS_SINGLESEL", LVS_SINGLESEL},
        {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
        {"LVS_ALIGNLEFT", LVS_ALIGNLEFT},
        {"LVS_OWNERDATA", LVS_OWNERDATA},
        {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
    };
    return names;
}

std::string At(const CTemplateLexer::Line& line, const char* reason)
{
    return "line " + std::to_string(line.number) + ": " + reason;
}

// The style words from tokens[first] on, OR'ed; '|' between them is allowed. Extended styles
// (WS_EX_...) go to exStyle.
bool ReadStyle(const CTemplateLexer::Line& line, size_t first, DWORD* style, DWORD* exStyle, std::string* error)
{
    *style = 0;
    *exStyle = 0;
    for (size_t i = first; i < line.tokens.size(); ++i) {
        const CTemplateLexer::Token& token = line.tokens[i];
        if (token.quoted) {
            *error = At(line, "a text where a style was expected");
            return false;
        }
        // The bar carries no meaning: "WS_CHILD | WS_VISIBLE" and "WS_CHILD WS_VISIBLE" give the
        // same result.
        if (token.word == "|")
            continue;
        // Only the WS_EX_ prefix leads to exStyle, so a plain number lands in style, even when it
        // stands next to extended names.
        DWORD value = 0;
        if (!CDialogTemplate::StyleValue(token.word, &value)) {
            *error = At(line, "unknown style");
            return false;
        }
        (token.word.starts_with("WS_EX_") ? *exStyle : *style) |= value;
    }
    return true;
}

// Reads x, y, width and height from tokens[first] on into out, which must have room for four ints.
bool ReadUnits(const CTemplateLexer::Line& line, size_t first, int* out, std::string* error)
{
    for (size_t i = 0; i < 4; ++i) {
        int64_t value = 0;
        // The count is checked before the token is touched, so a line that ends early fails here
        // instead of reading past its tokens.
        if (first + i >= line.tokens.size() ||
            !CTemplateLexer::ToNumber(line.tokens[first + i], kMinUnits, kMaxUnits, &value)) {
            *error = At(line, "position and size must be four numbers of dialog units");
            return false;
        }
        // The range fits an int, and so do the sums in Units(): at most 32767 + 32767 = 65534.
        out[i] = static_cast<int>(value);
    }
    // Only the size is restricted: "-5 10 100 20" is accepted, while "0 0 -1 20" is refused.
    if (out[2] < 0 || out[3] < 0) {
        *error = At(line, "a negative size");
        return false;
    }
    return true;
}
} // namespace

// Tries the names first and then a number. On failure *value is left as it was.
bool CDialogTemplate::StyleValue(const std::string& word, DWORD* value)
{
    auto it = StyleNames().find(word);
    if (it != StyleNames().end()) {
        *value = it->second;
        return true;
    }
    int64_t number = 0;
    // The word is wrapped as an unquoted token because ToNumber takes tokens; the upper bound is
    // the largest value a DWORD holds.
    if (!CTemplateLexer::ToNumber(CTemplateLexer::Token{false, word, {}}, 0, 0xFFFFFFFF, &number))
        return false;
    *value = static_cast<DWORD>(number);
    return true;
}

// Starts from an empty template, so a reused object keeps nothing from an earlier parse. After a
// failure the object holds whatever was read before the faulty line, so callers must go by the
// return value.
bool CDialogTemplate::Parse(std::span<const uint8_t> bytes, std::string* error)
{
    *this = CDialogTemplate();
    // The dialog branch below relies on an empty error to tell whether ReadUnits has already given
    // a reason.
    error->clear();
    std::vector<CTemplateLexer::Line> lines;
    if (!CTemplateLexer::Split(bytes, &lines, error))
        return false;
    // Reading tokens[0] here and in the loop relies on Split returning no line without tokens.
    if (lines.empty() || lines[0].tokens[0].word != "dialog") {
        *error = "a template starts with a dialog line";
        return false;
    }
    for (const CTemplateLexer::Line& line : lines) {
        const Tokens& t = line.tokens;
        const std::string& keyword = t[0].word;
        if (keyword == "dialog") {
            int units[4];
            int64_t id = 0;
            // The address comparison allows the dialog keyword on the first line only; it works
            // because the loop takes its lines by reference, and a copy would never match. The
            // seven tokens are the keyword, the ID, four units and the caption.
            if (&line != &lines[0] || t.size() != 7 || !CTemplateLexer::ToNumber(t[1], 1, 65535, &id) ||
                !ReadUnits(line, 2, units, error) || !t[6].quoted) {
                // A more exact reason from ReadUnits, such as a negative size, is kept; the
                // general one covers the other cases.
                if (error->empty())
                    *error = At(line, "expected: dialog ID X Y CX CY \"caption\"");
                return false;
            }
            m_id = static_cast<int>(id);
            m_x = units[0];
            m_y = units[1];
            m_cx = units[2];
            m_cy = units[3];
            m_caption = t[6].text;
        } else if (keyword == "style") {
            // ReadStyle clears both values first, so a second style line replaces the first rather
            // than adding to it.
            if (!ReadStyle(line, 1, &m_style, &m_exStyle, error))
                return false;
        } else if (keyword == "font") {
            int64_t points = 0;
            if (t.size() != 3 || !CTemplateLexer::ToNumber(t[1], 1, 72, &points) || !t[2].quoted) {
                *error = At(line, "expected: font POINTS \"face\"");
                return false;
            }
            m_fontPoints = static_cast<int>(points);
            m_fontFace = t[2].text;
        } else if (keyword == "control") {
            Item item;
            int units[4];
            int64_t id = 0;
            // An ID of -1 is accepted besides 0 to 65535. Eight tokens are enough, because the
            // styles from token 8 on may be left out, which leaves both at 0.
            if (t.size() < 8 || !CTemplateLexer::ToNumber(t[1], -1, 65535, &id) || !t[2].quoted || !t[3].quoted) {
                *error = At(line, "expected: control ID \"class\" \"text\" X Y CX CY STYLE...");
                return false;
            }
            if (!ReadUnits(line, 4, units, error) || !ReadStyle(line, 8, &item.style, &item.exStyle, error))
                return false;
            // Checked before adding, so the 255th control is accepted and the 256th refused.
            if (m_items.size() >= kMaxItems) {
                *error = At(line, "more than 255 controls");
                return false;
            }
            item.id = static_cast<int>(id);
            item.className = t[2].text;
            item.text = t[3].text;
            item.x = units[0];
            item.y = units[1];
            item.cx = units[2];
            item.cy = units[3];
            m_items.push_back(std::move(item));
        } else {
            *error = At(line, "unknown line");
            return false;
        }
    }
    // Without a style or font line the defaults stand: style 0, an empty face and 0 points.
    return true;
}
