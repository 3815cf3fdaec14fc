#include "settings/CLanguageStrings.h"

#include "platform/sys/Resources.h"
#include "res/strings/CStringTable.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEnglish = 0;
constexpr int kRussian = 5;
constexpr int kSpanish = 13;
constexpr int kFirstOwnlessSlot = 45; // slots from here on are English in every language

int IdOf(int language, int slot)
{
    return 2000 + 200 * language + slot;
}

CLanguageStrings Loaded(int language)
{
    CLanguageStrings strings;
    strings.LoadLanguage(language);
    return strings;
}

TEST(CLanguageStringsTest, TextsAreEmptyUntilLoaded)
{
    CLanguageStrings strings;
    EXPECT_EQ(strings.GetText(0), u"");
    EXPECT_EQ(strings.GetText(1000), u"");
}

TEST(CLanguageStringsTest, SampleTextsOfEveryLanguage)
{
    struct Sample {
        const char* language;
        const char16_t* texts[5]; // slots 0, 2, 3, 4 and 42
    };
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
    const int slots[5] = {0, 2, 3, 4, 42};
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
    const char16_t* const english[CLanguageStrings::kLoadedSlots] = {
        u"Scanner",
        u"Options",
        u"Exit",
        u"Suspend",
        u"Resume",
        u"Show peers",
        u"Hide peers",
        u"Show secure",
        u"Hide secure",
        u"Open Net. sound on",
        u"Open Net. sound off",
        u"Use adapter",
        u"List font size",
        u"Scan speed",
        u"Slowest",
        u"Slow",
        u"Normal",
        u"Fast",
        u"Fastest",
        u"active",
        u"Tap an AP",
        u"Tap to restore",
        u"Maximize",
        u"Name",
        u"Sig",
        u"Ch",
        u"Type",
        u"Sec",
        u"MAC",
        u"Best sig",
        u"Worst sig",
        u"First seen",
        u"Last seen",
        u"Peer",
        u"AP",
        u"WEP",
        u"Open",
        u"Shared",
        u"Auto",
        u"WPA",
        u"WPAPSK",
        u"WPANone",
        u"History",
        u"Connect",
        u"Disconnect",
        u"GPS on",
        u"GPS off",
        u"GPS Sat.",
        u"Best GPS Lat.",
        u"Best GPS Lon.",
        u"Logs",
    };
    CLanguageStrings strings = Loaded(kEnglish);
    for (int slot = 0; slot < CLanguageStrings::kLoadedSlots; ++slot)
        EXPECT_EQ(strings.GetText(slot), english[slot]) << "slot " << slot;
}

TEST(CLanguageStringsTest, RussianFallsBackToEnglishForTheGpsTextsAndLogs)
{
    CLanguageStrings strings = Loaded(kRussian);
    EXPECT_EQ(strings.GetText(3), u"Остановить");
    EXPECT_EQ(strings.GetText(47), u"GPS Sat.");
    EXPECT_EQ(strings.GetText(50), u"Logs");
}

TEST(CLanguageStringsTest, SlotsOutsideTheTableReadNotFound)
{
    CLanguageStrings strings = Loaded(kEnglish);
    for (int slot : {51, 52, 100, 112, 1000, -1})
        EXPECT_EQ(strings.GetText(slot), u"<Not found>") << slot;
}

// Every language's slots 0..44 and its messages come from its own block, and 45..50 from English; no text holds a
// control character and none is the block's separator, which is 36 hyphens.
TEST(CLanguageStringsTest, EveryLanguageFillsEverySlotFromItsOwnBlock)
{
    const CLanguageStrings english = Loaded(kEnglish);
    std::vector<uint8_t> hyphens;
    for (int i = 0; i < 36; ++i)
        hyphens.insert(hyphens.end(), {'-', 0});
    for (int language = 0; language < CLanguageStrings::kLanguageCount; ++language) {
        CLanguageStrings strings = Loaded(language);
        for (int slot = 0; slot < CLanguageStrings::kLoadedSlots; ++slot) {
            const WString& text = strings.GetText(slot);
            bool own = language == kEnglish || slot < kFirstOwnlessSlot;
            EXPECT_EQ(FindResourceBytes(ResourceType::StringTable, IdOf(language, slot)).empty(), !own)
                << "language " << language << " slot " << slot;
            if (!own) {
                EXPECT_EQ(text, english.GetText(slot)) << "language " << language << " slot " << slot;
            }
            EXPECT_FALSE(text.empty()) << "language " << language << " slot " << slot;
            EXPECT_NE(text, u"<Not found>") << "language " << language << " slot " << slot;
            EXPECT_NE(text.find(u'-'), 0u) << "language " << language << " slot " << slot;
            for (char16_t unit : text)
                EXPECT_GE(unit, 0x20) << "language " << language << " slot " << slot;
        }
        // Every language words the Logs page's messages itself.
        for (int slot = CLanguageStrings::kFirstMessageSlot;
             slot < CLanguageStrings::kFirstMessageSlot + CLanguageStrings::kMessageSlots; ++slot) {
            EXPECT_FALSE(FindResourceBytes(ResourceType::StringTable, IdOf(language, slot)).empty())
                << "language " << language << " message " << slot;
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
    CLanguageStrings strings = Loaded(kSpanish);
    EXPECT_EQ(strings.GetText(0), u"Scanner");
    EXPECT_EQ(strings.GetText(1), u"Opciones");
    EXPECT_EQ(strings.GetText(44), u"Desconectar");
    EXPECT_EQ(strings.GetText(45), u"GPS on");
    EXPECT_EQ(strings.GetText(50), u"Logs");
}

// Replaces string resources for one test and puts the built-in ones back afterwards.
class CLanguageStringsOverrideTest : public ::testing::Test {
protected:
    // The built-in table must be registered before its resources can be saved.
    void SetUp() override { ASSERT_TRUE(CStringTable::RegisterBuiltIn()); }
    void TearDown() override
    {
        for (auto [id, bytes] : m_saved)
            RegisterResource(ResourceType::StringTable, id, bytes);
    }

    void Remove(int id)
    {
        m_saved.emplace_back(id, FindResourceBytes(ResourceType::StringTable, id));
        RegisterResource(ResourceType::StringTable, id, {});
    }

    std::vector<std::pair<int, std::span<const uint8_t>>> m_saved;
};

TEST_F(CLanguageStringsOverrideTest, MissingTextFallsBackToEnglishThenNotFound)
{
    Remove(IdOf(kRussian, 3));
    Remove(IdOf(kEnglish, 47));
    CLanguageStrings strings = Loaded(kRussian);
    EXPECT_EQ(strings.GetText(3), u"Suspend");
    EXPECT_EQ(strings.GetText(47), u"<Not found>");
    EXPECT_EQ(strings.GetText(4), u"Продожить");
}

TEST(CLanguageStringsTest, StoredLanguageOutsideTheTableLoadsEnglish)
{
    const std::pair<int32_t, int> cases[] = {{0, 0},  {5, 5},   {13, 13},       {14, 0},
                                             {-1, 0}, {200, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (auto [stored, language] : cases)
        EXPECT_EQ(CLanguageStrings::LanguageForSetting(stored), language) << stored;

    for (int outside : {14, -1, INT32_MAX})
        EXPECT_EQ(Loaded(outside).GetText(3), u"Suspend") << outside;
}

} // namespace
