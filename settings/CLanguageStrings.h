#pragma once
// The texts of the user-interface language, loaded once at start-up from the string table and then
// handed out by slot. Slot i of language n is the string of id 2000 + 200 x n + i; a text the language
// lacks comes from English, and one that English lacks too reads "<Not found>".

#include "platform/base/WString.h"
#include "res/strings/StringSlots.h"

#include <cstdint>

class CLanguageStrings {
public:
    static constexpr int kLanguageCount = 14;
    // Slots 0..50 hold the loaded texts; slot 51, SLOT_NOT_FOUND, always holds "<Not found>".
    static constexpr int kLoadedSlots = SLOT_NOT_FOUND;
    static constexpr int kSlotCount = SLOT_NOT_FOUND + 1;
    // Slots 101..111, SLOT_EMPTY_LOG to SLOT_TRUNCATED, hold the messages, after the block's separator
    // at slot 100.
    static constexpr int kMessageSlots = SLOT_TRUNCATED - SLOT_EMPTY_LOG + 1;

    // The language that a stored "Language" setting loads: the setting itself when it names one of
    // the fourteen languages, English (0) for any other value. The setting keeps its stored value.
    static int LanguageForSetting(int32_t stored);

    // Fills every slot from the string table; a language outside 0..13 loads English.
    void LoadLanguage(int language);

    // The slot's text; any slot number outside 0..51 and 101..111 gives slot 51's.
    const WString& GetText(int slot) const;

private:
    static bool LoadString(int id, WString* text);

    static void LoadSlot(int language, int slot, WString* text);

    WString m_texts[kSlotCount];
    WString m_messages[kMessageSlots];
};

extern CLanguageStrings theStrings;
