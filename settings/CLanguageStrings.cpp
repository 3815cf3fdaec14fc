/*
 * Copies one language's texts out of the registered string table into two arrays, so that later
 * lookups only index memory. LoadLanguage registers the table and fills both arrays through
 * LoadSlot, which tries the language's own id, then the English one, then a fixed text. GetText
 * maps slot numbers onto the arrays and is of use only after a load.
 */
#include "settings/CLanguageStrings.h"

#include "platform/base/InitOrder.h"
#include "platform/base/LittleEndian.h"
#include "platform/sys/Resources.h"
#include "res/strings/CStringTable.h"

CLanguageStrings theStrings QUENDAL_INIT_ORDER(QUENDAL_INIT_STRINGS);

namespace {

constexpr int kFirstId = 2000;
constexpr int kLanguageStride = 200;
const WCHAR kNotFound[] = u"<Not found>";

} // namespace

int CLanguageStrings::LanguageForSetting(int32_t stored)
{
    return stored >= 0 && stored < kLanguageCount ? stored : 0;
}

void CLanguageStrings::LoadLanguage(int language)
{
    // Must come before the loops: LoadSlot finds only texts that are already registered.
    CStringTable::RegisterBuiltIn();
    for (int slot = 0; slot < kLoadedSlots; ++slot)
        LoadSlot(language, slot, &m_texts[slot]);
    m_texts[SLOT_NOT_FOUND] = kNotFound;
    for (int i = 0; i < kMessageSlots; ++i)
        LoadSlot(language, SLOT_EMPTY_LOG + i, &m_messages[i]);
}

const WString& CLanguageStrings::GetText(int slot) const
{
    if (slot >= SLOT_EMPTY_LOG && slot < SLOT_EMPTY_LOG + kMessageSlots)
        return m_messages[slot - SLOT_EMPTY_LOG];
    if (slot < 0 || slot >= kSlotCount)
        slot = SLOT_NOT_FOUND;
    return m_texts[slot];
}

void CLanguageStrings::LoadSlot(int language, int slot, WString* text)
{
    // Slot 101 of language 3 has id 2000 + 600 + 101 = 2701, with 2101 as its English fallback.
    const int base = kFirstId + kLanguageStride * LanguageForSetting(language);
    if (!LoadString(base + slot, text) && !LoadString(kFirstId + slot, text))
        *text = kNotFound;
}

// A string resource is the text's UTF-16LE code units; an empty one counts as missing.
bool CLanguageStrings::LoadString(int id, WString* text)
{
    std::span<const uint8_t> bytes = FindResourceBytes(ResourceType::StringTable, id);
    if (bytes.size() < 2)
        return false;
    text->clear();
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text->push_back(GetU16LE(bytes.data() + i));
    return true;
}
