/*
 * Tests how interface texts are found by language and slot. Each language has a block of 200 ids
 * in the string table; loading a language takes a text from its own block, then from the English
 * one, and finally uses a "<Not found>" marker. The tests compare loaded texts with fixed samples
 * and with the raw resources behind them. The override fixture empties single resources to force
 * the fallbacks and restores them afterwards, since all tests share the registered resources.
 */
#include "settings/CLanguageStrings.h"

#include "platform/sys/Resources.h"
#include "res/strings/CStringTable.h"
#include "res/strings/StringSlots.h"

#include <gtest/gtest.h>

namespace {

// Language numbers select the id block and also the row in the sample table below, so they must
// follow the same order.
constexpr int kEnglish = 0;
constexpr int kRussian = 5;
constexpr int kSpanish = 13;

// Mirrors the id layout of the table. Russian, language 5, starts at 2000 + 200 * 5 = 3000, and
// slot 100 of Spanish, language 13, is 2000 + 2600 + 100 = 4700.
int IdOf(int language, int slot)
{
    return 2000 + 200 * language + slot;
}

// Passes the number on unchecked, which lets a test also ask for languages outside the table.
CLanguageStrings Loaded(int language)
{
    CLanguageStrings strings;
    strings.LoadLanguage(language);
    return strings;
}

TEST(CLanguageStringsTest, TextsAreEmptyUntilLoaded)
{
    CLanguageStrings strings;
    EXPECT_EQ(strings.GetText(SLOT_SCANNER), u"");
    // Before loading, even a slot far outside the table reads as empty; the "<Not found>" marker
    // appears only after a load.
    EXPECT_EQ(strings.GetText(1000), u"");
}

TEST(CLanguageStringsTest, SampleTextsOfEveryLanguage)
{
    struct Sample {
        const char* language;
        const char16_t* texts[5]; // Scanner, Exit, Suspend, Resume and History
    };
    // The row number is the language number, so rows must stay in block order and there must be
    // one for each language the loop visits. The name in front is used only in failure messages.
    const Sample samples[] = {
        {"English", {u"Scanner", u"Exit", u"Suspend", u"Resume", u"History"}},
        {"Hungarian", {u"Kereső", u"Kilépés", u"Szünet", u"Tovább", u"Diagram"}},
        {"Polish", {u"Skaner", u"Wyjście", u"Wstrzymaj", u"Kontynuuj", u"Wykres"}},
        {"French", {u"Scruter", u"Quitter", u"Suspendre", u"Reprendre", u"Historique"}},
        {"Portuguese", {u"Detectar", u"Sair", u"Suspender", u"Voltar", u"Histórico"}},
        {"Russian", {u"Сканер", u"Выход", u"Остановить", u"Продожить", u"История"}},
        {"German", {u"Scanner", u"Beenden", u"Unterbrechen", u"Wiederaufn.", u"History"}},
        {"Dutch", {u"Scanner", u"Afsluiten", u"Pauze", u"Doorgaan", u"Gesch. Grafiek"}},
        {"Italian", {u"Scansione", u"Esci", u"Sospendi", u"Riprendi", u"Grafico storico"}},
        {"Czech", {u"Skener", u"Konec", u"Pozastavit", u"Pokračovat", u"Graf historie"}},
        {"Danish", {u"Scanner", u"Slut", u"Stop", u"Genstart", u"Historiegraf"}},
        {"Norwegian", {u"Skanner", u"Slutt", u"Stopp", u"Start igjen", u"Historiegraf"}},
        {"Swedish", {u"Skanner", u"Sluta", u"Stopp", u"Starta om", u"Graf:Hist"}},
        {"Spanish", {u"Scanner", u"Salir", u"Suspender", u"Reanudar", u"Historia"}},
    };
    const int slots[5] = {SLOT_SCANNER, SLOT_EXIT, SLOT_SUSPEND, SLOT_RESUME, SLOT_HISTORY};
    for (int language = 0; language < CLanguageStrings::kLanguageCount; ++language) {
        CLanguageStrings strings = Loaded(language);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(strings.GetText(slots[i]), samples[language].texts[i])
                << samples[language].language << " slot " << slots[i];
    }
}

// English is every language's fallback, so each of its texts is checked as the user is to read it.
TEST(CLanguageStringsTest, EnglishTextsOfEverySlot)
{
    const std::pair<int, const char16_t*> english[] = {
        {SLOT_SCANNER, u"Scanner"},
        {SLOT_OPTIONS, u"Options"},
        {SLOT_EXIT, u"Exit"},
        {SLOT_SUSPEND, u"Suspend"},
        {SLOT_RESUME, u"Resume"},
        {SLOT_SHOW_PEERS, u"Show peers"},
        {SLOT_HIDE_PEERS, u"Hide peers"},
        {SLOT_SHOW_SECURE, u"Show secure"},
        {SLOT_HIDE_SECURE, u"Hide secure"},
        {SLOT_SOUND_ON, u"Open Net. sound on"},
        {SLOT_SOUND_OFF, u"Open Net. sound off"},
        {SLOT_USE_ADAPTER, u"Use adapter"},
        {SLOT_LIST_FONT_SIZE, u"List font size"},
        {SLOT_SCAN_SPEED, u"Scan speed"},
        {SLOT_SLOWEST, u"Slowest"},
        {SLOT_SLOW, u"Slow"},
        {SLOT_NORMAL, u"Normal"},
        {SLOT_FAST, u"Fast"},
        {SLOT_FASTEST, u"Fastest"},
        {SLOT_ACTIVE, u"active"},
        {SLOT_TAP_AN_AP, u"Tap an AP"},
        {SLOT_TAP_TO_RESTORE, u"Tap to restore"},
        {SLOT_MAXIMIZE, u"Maximize"},
        {SLOT_COLUMN_NAME, u"Name"},
        {SLOT_COLUMN_SIGNAL, u"Sig"},
        {SLOT_COLUMN_CHANNEL, u"Ch"},
        {SLOT_COLUMN_TYPE, u"Type"},
        {SLOT_COLUMN_SECURITY, u"Sec"},
        {SLOT_COLUMN_MAC, u"MAC"},
        {SLOT_COLUMN_BEST_SIGNAL, u"Best sig"},
        {SLOT_COLUMN_WORST_SIGNAL, u"Worst sig"},
        {SLOT_COLUMN_FIRST_SEEN, u"First seen"},
        {SLOT_COLUMN_LAST_SEEN, u"Last seen"},
        {SLOT_PEER, u"Peer"},
        {SLOT_ACCESS_POINT, u"AP"},
        {SLOT_WEP, u"WEP"},
        {SLOT_OPEN, u"Open"},
        {SLOT_SHARED, u"Shared"},
        {SLOT_AUTO, u"Auto"},
        {SLOT_WPA, u"WPA"},
        {SLOT_WPA_PSK, u"WPAPSK"},
        {SLOT_WPA_NONE, u"WPANone"},
        {SLOT_HISTORY, u"History"},
        {SLOT_CONNECT, u"Connect"},
        {SLOT_DISCONNECT, u"Disconnect"},
        {SLOT_GPS_ON, u"GPS on"},
        {SLOT_GPS_OFF, u"GPS off"},
        {SLOT_GPS_SATELLITES, u"GPS Sat."},
        {SLOT_COLUMN_BEST_LATITUDE, u"Best GPS Lat."},
        {SLOT_COLUMN_BEST_LONGITUDE, u"Best GPS Lon."},
        {SLOT_LOGS, u"Logs"},
    };
    // Stops the build when a slot is added to the loaded range without its English text being
    // listed here.
    static_assert(std::size(english) == CLanguageStrings::kLoadedSlots);
    CLanguageStrings strings = Loaded(kEnglish);
    for (auto [slot, text] : english)
        EXPECT_EQ(strings.GetText(slot), text) << "slot " << slot;
}

TEST(CLanguageStringsTest, RussianFallsBackToEnglishForTheGpsTextsAndLogs)
{
    // Russian has its own text for Suspend, but its block ends before the GPS slots, so the other
    // two come from English.
    CLanguageStrings strings = Loaded(kRussian);
    EXPECT_EQ(strings.GetText(SLOT_SUSPEND), u"Остановить");
    EXPECT_EQ(strings.GetText(SLOT_GPS_SATELLITES), u"GPS Sat.");
    EXPECT_EQ(strings.GetText(SLOT_LOGS), u"Logs");
}

TEST(CLanguageStringsTest, SlotsOutsideTheTableReadNotFound)
{
    CLanguageStrings strings = Loaded(kEnglish);
    // 51 is the first slot after the loaded ones. Slot 100 does have a resource, the block's
    // separator, and must still not be handed out as a text.
    for (int slot : {51, 52, 100, 112, 1000, -1})
        EXPECT_EQ(strings.GetText(slot), u"<Not found>") << slot;
}

// Every language's slots 0..44 and its messages come from its own block, and 45..50 from English; no text holds a
// control character and none is the block's separator, which is 36 hyphens.
TEST(CLanguageStringsTest, EveryLanguageFillsEverySlotFromItsOwnBlock)
{
    const CLanguageStrings english = Loaded(kEnglish);
    // The separator as stored: 36 UTF-16 units with the low byte first, 72 bytes in all.
    std::vector<uint8_t> hyphens;
    for (int i = 0; i < 36; ++i)
        hyphens.insert(hyphens.end(), {'-', 0});
    for (int language = 0; language < CLanguageStrings::kLanguageCount; ++language) {
        CLanguageStrings strings = Loaded(language);
        for (int slot = 0; slot < CLanguageStrings::kLoadedSlots; ++slot) {
            const WString& text = strings.GetText(slot);
            // English owns all its slots, while the other languages own those below SLOT_GPS_ON.
            // The check that follows works both ways: an owned slot must have a resource, and a
            // slot left to English must have none, so adding a translation there means changing
            // this condition.
            bool own = language == kEnglish || slot < SLOT_GPS_ON;
            EXPECT_EQ(FindResourceBytes(ResourceType::StringTable, IdOf(language, slot)).empty(), !own)
                << "language " << language << " slot " << slot;
            if (!own) {
                EXPECT_EQ(text, english.GetText(slot)) << "language " << language << " slot " << slot;
            }
            EXPECT_FALSE(text.empty()) << "language " << language << " slot " << slot;
            EXPECT_NE(text, u"<Not found>") << "language " << language << " slot " << slot;
            // Stricter than comparing with the separator: no text may even begin with a hyphen, so
            // a separator that slid into a text slot is caught whatever its length.
            EXPECT_NE(text.find(u'-'), 0u) << "language " << language << " slot " << slot;
            for (char16_t unit : text)
                EXPECT_GE(unit, 0x20) << "language " << language << " slot " << slot;
        }
        // Every language words the Logs page's messages itself.
        for (int slot = SLOT_EMPTY_LOG; slot <= SLOT_TRUNCATED; ++slot) {
            EXPECT_FALSE(FindResourceBytes(ResourceType::StringTable, IdOf(language, slot)).empty())
                << "language " << language << " message " << slot;
            // A message equal to the English one would mean that a translation is missing or was
            // copied. English itself is skipped, as it would be compared with its own text.
            if (language != kEnglish) {
                EXPECT_NE(strings.GetText(slot), english.GetText(slot))
                    << "language " << language << " message " << slot;
            }
        }
        std::span<const uint8_t> separator = FindResourceBytes(ResourceType::StringTable, IdOf(language, 100));
        EXPECT_EQ(std::vector<uint8_t>(separator.begin(), separator.end()), hyphens)
            << "separator of language " << language;
    }
}

TEST(CLanguageStringsTest, SpanishUsesItsOwnIdsThenEnglish)
{
    // Spanish has the highest language number, so this reads from the last block. "Scanner" is the
    // same word in both languages; "Opciones" and "Desconectar" show that the block is really
    // used.
    CLanguageStrings strings = Loaded(kSpanish);
    EXPECT_EQ(strings.GetText(SLOT_SCANNER), u"Scanner");
    EXPECT_EQ(strings.GetText(SLOT_OPTIONS), u"Opciones");
    EXPECT_EQ(strings.GetText(SLOT_DISCONNECT), u"Desconectar");
    EXPECT_EQ(strings.GetText(SLOT_GPS_ON), u"GPS on");
    EXPECT_EQ(strings.GetText(SLOT_LOGS), u"Logs");
}

// Replaces string resources for one test and puts the built-in ones back afterwards.
class CLanguageStringsOverrideTest : public ::testing::Test {
protected:
    // The built-in table must be registered before its resources can be saved.
    void SetUp() override { ASSERT_TRUE(CStringTable::RegisterBuiltIn()); }
    // Puts the saved bytes back in the order they were removed. Remove each id only once per test:
    // a second removal would save the already emptied resource, and that would be restored last.
    void TearDown() override
    {
        for (auto [id, bytes] : m_saved)
            RegisterResource(ResourceType::StringTable, id, bytes);
    }

    // Saves the current bytes before registering an empty resource in their place, which lookups
    // treat like a missing text.
    void Remove(int id)
    {
        m_saved.emplace_back(id, FindResourceBytes(ResourceType::StringTable, id));
        RegisterResource(ResourceType::StringTable, id, {});
    }

    // Holds views of the resource bytes, not copies, so the registered data must outlive the test.
    std::vector<std::pair<int, std::span<const uint8_t>>> m_saved;
};

TEST_F(CLanguageStringsOverrideTest, MissingTextFallsBackToEnglishThenNotFound)
{
    // Each removal cuts a different step. Without its own Suspend, Russian takes the English one;
    // the GPS text has no Russian version, so removing the English one leaves only the marker.
    // Resume is untouched and shows that the fallback works slot by slot.
    Remove(IdOf(kRussian, SLOT_SUSPEND));
    Remove(IdOf(kEnglish, SLOT_GPS_SATELLITES));
    CLanguageStrings strings = Loaded(kRussian);
    EXPECT_EQ(strings.GetText(SLOT_SUSPEND), u"Suspend");
    EXPECT_EQ(strings.GetText(SLOT_GPS_SATELLITES), u"<Not found>");
    EXPECT_EQ(strings.GetText(SLOT_RESUME), u"Продожить");
}

TEST(CLanguageStringsTest, StoredLanguageOutsideTheTableLoadsEnglish)
{
    // Languages run from 0 to 13, so 13 is kept and 14 is the first number to become English. The
    // extremes of the 32-bit range are included because a stored setting can hold any such number.
    const std::pair<int32_t, int> cases[] = {{0, 0},  {5, 5},   {13, 13},       {14, 0},
                                             {-1, 0}, {200, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (auto [stored, language] : cases)
        EXPECT_EQ(CLanguageStrings::LanguageForSetting(stored), language) << stored;

    // LoadLanguage falls back to English by itself, even when the number has not been through
    // LanguageForSetting.
    for (int outside : {14, -1, INT32_MAX})
        EXPECT_EQ(Loaded(outside).GetText(SLOT_SUSPEND), u"Suspend") << outside;
}

} // namespace
