#pragma once

#include "platform/win/WinDefs.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A dialog template: the dialog's style, place and size in dialog units, its caption and font, and
// its controls, read from the text form of docs/dialog-templates.md. Styles are written as names
// (WS_VISIBLE, BS_AUTOCHECKBOX ...) or numbers, joined by spaces or '|'.
class CDialogTemplate {
public:
    struct Item {
        int id = 0;
        WString className;
        WString text;
        int x = 0;
        int y = 0;
        int cx = 0;
        int cy = 0;
        DWORD style = 0;
        DWORD exStyle = 0;
    };

    // False, with a reason naming the line, when the text is not a whole, valid template.
    bool Parse(std::span<const uint8_t> bytes, std::string* error);

    int Id() const { return m_id; }
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    RECT Units() const { return RECT{m_x, m_y, m_x + m_cx, m_y + m_cy}; }
    const WString& Caption() const { return m_caption; }
    const WString& FontFace() const { return m_fontFace; }
    int FontPoints() const { return m_fontPoints; }
    const std::vector<Item>& Items() const { return m_items; }

    // A style word's value, for names the templates may use; false for an unknown name.
    static bool StyleValue(const std::string& word, DWORD* value);

    static constexpr size_t kMaxItems = 255;

private:
    int m_id = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;
    WString m_caption;
    WString m_fontFace;
    int m_fontPoints = 0;
    std::vector<Item> m_items;
};
