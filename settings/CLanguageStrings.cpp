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
    CStringTable::RegisterBuiltIn();
    int base = kFirstId + kLanguageStride * LanguageForSetting(language);
    for (int slot = 0; slot < kLoadedSlots; ++slot) {
        WString& text = m_texts[slot];
        if (!LoadString(base + slot, &text) && !LoadString(kFirstId + slot, &text))
            text = kNotFound;
    }
    m_texts[kNotFoundSlot] = kNotFound;
}

const WString& CLanguageStrings::GetText(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        slot = kNotFoundSlot;
    return m_texts[slot];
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
