/*
 * Turns the text of a scenario file into a CScenario, one line at a time. Each line is split into
 * words, the first word picks the method that handles the line, and that method sets or appends to
 * a part of the scenario being built. A method reports a fault by storing a reason in the parser
 * and returning false; the top level joins that reason to the file name and line number. Parsing
 * stops at the first fault, and the caller's scenario is replaced only once the whole text was
 * accepted.
 */
#include "platform/wlan/CScenarioParser.h"

#include "platform/base/HexDigit.h"
#include "platform/base/MacText.h"
#include "platform/base/TextScanner.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/MessageText.h"
#include "platform/sys/RegularFile.h"
#include "platform/wlan/BeaconFields.h"
#include "platform/wlan/NdisLayout.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The adapter's global opens the driver, and so parses the demo scenario, while the globals are being
// built: these elements are constant data that exists before any constructor runs.
// A 20-byte RSN element (CCMP group and pairwise cipher, PSK key management).
constexpr std::array<BYTE, 22> kRsnElement = {0x30, 0x14, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00,
                                              0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x02, 0x00, 0x00};
// A 22-byte WPA vendor element (TKIP, PSK).
constexpr std::array<BYTE, 24> kWpaElement = {0xDD, 0x16, 0x00, 0x50, 0xF2, 0x01, 0x01, 0x00, 0x00, 0x50, 0xF2, 0x02,
                                              0x01, 0x00, 0x00, 0x50, 0xF2, 0x02, 0x01, 0x00, 0x00, 0x50, 0xF2, 0x02};

// Splits a line into words at blanks; a double-quoted part is kept whole, quotes included, so that the
// value parser sees a quoted name as written. '#' outside quotes starts a comment.
bool SplitWords(std::string_view line, std::vector<std::string>* words)
{
    // The line: network 00:1a:2b:3c:4d:5e ssid="My Net" # home gives three words, the last one
    // being ssid="My Net" with its blank and both quotes.
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            word += c;
            // The character after a backslash is taken along unread, so an escaped quote does not
            // end the quoted part. The escape stays in the word as written, for ParseQuoted to
            // decode.
            if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '#')
            break;
        // A carriage return counts as a blank, so lines that end in CR LF split like lines that
        // end in LF alone.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord)
                words->push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        word += c;
        if (c == '"')
            quoted = true;
    }
    if (quoted)
        return false;
    // A word that runs to the end of the line, or up to a '#', has no blank after it to push it.
    if (inWord)
        words->push_back(word);
    return true;
}

// Milliseconds, or seconds with an "s" suffix.
bool ParseTime(std::string_view text, uint32_t* ms)
{
    // 250 gives 250 ms and 5s gives 5 * 1000 = 5000 ms.
    uint64_t factor = 1;
    if (!text.empty() && text.back() == 's') {
        factor = 1000;
        text.remove_suffix(1);
    }
    uint64_t v = 0;
    // The limit is divided by the factor beforehand so that the product still fits in 32 bits:
    // with the suffix the largest number accepted is 4294967, which gives 4294967000 ms.
    if (!ParseWholeNumber<uint64_t>(text, 0, UINT32_MAX / factor, &v))
        return false;
    *ms = static_cast<uint32_t>(v * factor);
    return true;
}

// Cuts FROM-TO at the first dash and gives each side to ParseTime, so the two ends may use
// different units: 500-2s becomes 500 to 2000. Equal ends are accepted, a window that runs
// backwards is not.
bool ParseWindow(std::string_view text, CScenario::Window* window)
{
    size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return false;
    return ParseTime(text.substr(0, dash), &window->from) && ParseTime(text.substr(dash + 1), &window->to) &&
           window->from <= window->to;
}

// Appends to *bytes and does not clear it, which lets ParseNetworkKey collect several items in one
// vector. Bytes read before a bad digit stay there, so a caller must drop the vector's content on
// false. Empty text succeeds and adds nothing.
bool ParseHex(std::string_view text, std::vector<BYTE>* bytes)
{
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int byte = HexByte(text[i], text[i + 1]);
        if (byte < 0)
            return false;
        bytes->push_back(static_cast<BYTE>(byte));
    }
    return true;
}

// A double-quoted text with \\, \" and \xHH escapes, as bytes.
bool ParseQuoted(std::string_view text, std::string* bytes)
{
    // The length test comes first because a single quote character would be both front and back,
    // and two characters are about to be cut off.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    text = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *bytes += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        char c = text[++i];
        if (c == '\\' || c == '"') {
            *bytes += c;
            continue;
        }
        // With the x at index i, the two digits sit at i + 1 and i + 2, so both must lie inside
        // the text. \x41 adds the one byte 0x41; \x4 at the end of the text is refused.
        if (c != 'x' || i + 2 >= text.size())
            return false;
        const int byte = HexByte(text[i + 1], text[i + 2]);
        if (byte < 0)
            return false;
        *bytes += static_cast<char>(byte);
        // Skips the two digits; the loop's own step then moves on to the next character.
        i += 2;
    }
    return true;
}

// Fills a list of (time in ms, dBm) keys. A plain number such as -60 becomes the single key (0,
// -60), while 0:-40,5s:-70 becomes (0, -40) and (5000, -70).
bool ParseSignal(std::string_view text, std::vector<std::pair<uint32_t, int32_t>>* keys)
{
    int64_t dbm = 0;
    if (text.find(':') == std::string_view::npos) {
        if (!ParseWholeNumber<int64_t>(text, -255, 0, &dbm))
            return false;
        keys->push_back({0, static_cast<int32_t>(dbm)});
        return true;
    }
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view key = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        size_t colon = key.find(':');
        uint32_t t = 0;
        if (colon == std::string_view::npos || !ParseTime(key.substr(0, colon), &t) ||
            !ParseWholeNumber<int64_t>(key.substr(colon + 1), -255, 0, &dbm))
            return false;
        // Keeps the list sorted by time. Two keys may share a time, but none may go back.
        if (!keys->empty() && t < keys->back().first)
            return false;
        keys->push_back({t, static_cast<int32_t>(dbm)});
        if (comma == std::string_view::npos)
            break;
    }
    return !keys->empty();
}

// Builds the fixed part that precedes the information elements in a beacon: 8 timestamp bytes left
// at zero, the beacon interval at offset 8 and the capability bits at offset 10, both
// little-endian. It reads the mode and privacy from the network, so it must run after all keys of
// the line are parsed.
std::vector<BYTE> FixedElementFields(const CScenario::Network& network)
{
    std::vector<BYTE> fixed(kIeFixedBytes, 0);
    // Mode 0 is ad hoc and gets the IBSS bit; infrastructure and automatic both get the ESS bit.
    uint16_t capability = network.bss.infrastructureMode == 0 ? kCapabilityIbss : kCapabilityEss;
    if (network.bss.privacy)
        capability |= kCapabilityPrivacy;
    PutU16LE(&fixed[8], 100);
    PutU16LE(&fixed[10], capability);
    return fixed;
}

} // namespace

// Returns false in every case, so a method can record its reason and fail in one return statement.
// Parse reads m_reason when it builds the error text.
bool CScenarioParser::Refuse(const std::string& reason)
{
    m_reason = reason;
    return false;
}

// Reads the file under the size limit and hands the text to Parse, with the path serving as the
// file name in messages. A read failure has no line number, so its message is only the path and
// the problem, and *scenario is left alone.
bool CScenarioParser::ParseFile(const std::string& path, CScenario* scenario, std::string* error)
{
    std::string text;
    FileReadStatus status = ReadRegularFile(path, kMaxFileBytes, &text);
    if (status != FileReadStatus::Read) {
        *error = path + ": " + FileReadProblem(status, kMaxFileBytes, errno);
        return false;
    }
    return Parse(text, path, scenario, error);
}

// Creates a parser for this one text and feeds it line by line. *error is written only on failure.
bool CScenarioParser::Parse(std::string_view text, const std::string& fileName, CScenario* scenario, std::string* error)
{
    // Lines are parsed into a local scenario that is moved out at the end, so a fault on a late
    // line does not leave the caller with half a file.
    CScenario parsed;
    CScenarioParser parser(&parsed);
    size_t lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no newline: when none is found, the rest of the text is the line and
        // the loop ends after it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines are counted too, so the number in a message matches the one an
        // editor shows.
        ++lineNumber;
        std::vector<std::string> words;
        // A line without words, blank or only a comment, is accepted here and never reaches
        // ParseLine, which reads words[0] without a check.
        bool ok = SplitWords(line, &words) ? words.empty() || parser.ParseLine(words)
                                           : parser.Refuse("a quoted text is not closed");
        if (!ok) {
            *error = fileName + ":" + std::to_string(lineNumber) + ": " + parser.m_reason;
            return false;
        }
    }
    *scenario = std::move(parsed);
    return true;
}

// Picks the handler by the first word and passes on the whole list, so the arguments start at
// words[1] in each handler. The match is exact, including case.
bool CScenarioParser::ParseLine(const std::vector<std::string>& words)
{
    const std::string& keyword = words[0];
    if (keyword == "driver")
        return ParseDriver(words);
    if (keyword == "adapter-list")
        return ParseAdapterList(words);
    if (keyword == "adapter")
        return ParseAdapter(words);
    if (keyword == "network")
        return ParseNetwork(words);
    if (keyword == "associate")
        return ParseAssociate(words);
    if (keyword == "fail")
        return ParseFail(words);
    return Refuse("unknown keyword " + QuoteForMessage(keyword));
}

// Sets a single flag, so if the line occurs more than once the last one counts.
bool CScenarioParser::ParseDriver(const std::vector<std::string>& words)
{
    if (words.size() != 2 || (words[1] != "ok" && words[1] != "missing"))
        return Refuse("expected 'driver ok' or 'driver missing'");
    m_scenario->driverOpens = words[1] == "ok";
    return true;
}

// Keeps apart a list device that cannot be opened and one that opens but cannot be read. The
// backend reports them from different calls, OpenAdapterList and ListAdapters.
bool CScenarioParser::ParseAdapterList(const std::vector<std::string>& words)
{
    if (words.size() == 2 && words[1] == "ok")
        m_scenario->adapterList = CScenario::AdapterList::Readable;
    else if (words.size() == 2 && words[1] == "missing")
        m_scenario->adapterList = CScenario::AdapterList::CannotOpen;
    else if (words.size() == 2 && words[1] == "unreadable")
        m_scenario->adapterList = CScenario::AdapterList::CannotRead;
    else
        return Refuse("expected 'adapter-list ok', 'missing' or 'unreadable'");
    return true;
}

bool CScenarioParser::ParseAdapter(const std::vector<std::string>& words)
{
    if (words.size() != 3)
        return Refuse("expected 'adapter NAME wireless|wired|medium-fails'");
    CScenario::Adapter adapter;
    adapter.name = Utf8ToWide(words[1]);
    if (words[2] == "wireless")
        adapter.medium = CScenario::Medium::Wireless;
    else if (words[2] == "wired")
        adapter.medium = CScenario::Medium::Wired;
    else if (words[2] == "medium-fails")
        adapter.medium = CScenario::Medium::QueryFails;
    else
        return Refuse("unknown adapter kind " + QuoteForMessage(words[2]));
    // Names must be unique because the backend looks adapters up by name alone. The check runs
    // before the adapter is added, as otherwise it would find itself.
    if (m_scenario->FindAdapter(adapter.name))
        return Refuse("adapter " + QuoteForMessage(words[1]) + " is listed twice");
    m_scenario->adapters.push_back(std::move(adapter));
    return true;
}

// Reads the keys in any order into a local network, then checks the required ones and builds the
// element block if the line gave none. The network joins the scenario only as the last step.
bool CScenarioParser::ParseNetwork(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return Refuse("expected 'network MAC key=value...'");
    CScenario::Network network;
    if (!ParseMacText(words[1], &network.bss.mac))
        return Refuse(QuoteForMessage(words[1]) + " is not a MAC address like 00:1a:2b:3c:4d:5e");
    std::vector<BYTE> elements;
    bool hasIeBlock = false;
    bool hasSsid = false;
    for (size_t i = 2; i < words.size(); ++i) {
        // The first equals sign divides key from value, so a name may contain one: ssid="a=b" has
        // the key ssid and the value "a=b" in its quotes.
        size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            return Refuse("expected key=value, found " + QuoteForMessage(words[i]));
        std::string key = words[i].substr(0, eq);
        // Presence is tracked apart from the value, since ssid=hidden leaves an empty name that
        // looks the same as no ssid at all.
        hasSsid = hasSsid || key == "ssid";
        if (!ParseNetworkKey(key, words[i].substr(eq + 1), &network, &elements, &hasIeBlock))
            return false;
    }
    if (!hasSsid)
        return Refuse("a network needs ssid=\"NAME\" or ssid=hidden");
    if (network.signal.empty())
        return Refuse("a network needs signal=DBM or signal=TIME:DBM,...");
    // The block depends on the name, mode and privacy, any of which may follow ie= on the line, so
    // it is put together after the loop. A block given by ies= is kept as it is, and items from
    // ie= are then not used. For a 4-byte name with ie=rsn the result is 12 fixed bytes, 2 + 4 for
    // the name element and 22 for RSN, 40 in all.
    if (!hasIeBlock) {
        std::vector<BYTE> block = FixedElementFields(network);
        // ssid-length can set a length beyond the 32-byte array, and the copy must not read past
        // it. With ssid-length=40 the element carries 32 bytes while ssidLength stays 40.
        size_t nameBytes = std::min<size_t>(network.bss.ssidLength, kEntrySsidBytes);
        block.push_back(kIeIdSsid);
        block.push_back(static_cast<BYTE>(nameBytes));
        block.insert(block.end(), network.bss.ssid.begin(), network.bss.ssid.begin() + nameBytes);
        block.insert(block.end(), elements.begin(), elements.end());
        network.bss.ies = std::move(block);
    }
    m_scenario->networks.push_back(std::move(network));
    return true;
}

// Applies one key to the network. Items from ie= gather in *elements until ParseNetwork places
// them, and *hasIeBlock tells it that ies= supplied a complete block. Apart from ie=, which adds
// up, a repeated key replaces the earlier value.
bool CScenarioParser::ParseNetworkKey(const std::string& key, const std::string& value, CScenario::Network* network,
                                      std::vector<BYTE>* elements, bool* hasIeBlock)
{
    WlanBss& bss = network->bss;
    uint64_t number = 0;
    if (key == "ssid") {
        std::string bytes;
        if (value != "hidden" && !ParseQuoted(value, &bytes))
            return Refuse("ssid must be \"TEXT\" (escapes \\\\, \\\" and \\xHH) or hidden");
        if (bytes.size() > kEntrySsidBytes)
            return Refuse("ssid has more than 32 bytes");
        // Clears the array first, so a shorter name does not keep the tail of an earlier one. For
        // hidden the array stays zero and the length is 0.
        bss.ssid.fill(0);
        std::copy(bytes.begin(), bytes.end(), bss.ssid.begin());
        bss.ssidLength = static_cast<uint32_t>(bytes.size());
    } else if (key == "ssid-length") {
        if (!ParseWholeNumber<uint64_t>(value, 0, UINT32_MAX, &number))
            return Refuse("ssid-length must be a number");
        // Overrides the length alone and leaves the name bytes. It has to follow ssid= on the
        // line, because ssid= sets the length again from the name.
        bss.ssidLength = static_cast<uint32_t>(number);
    } else if (key == "channel") {
        if (!ParseWholeNumber<uint64_t>(value, 0, 196, &number) || number == 0)
            return Refuse("channel must be 1 to 196");
        // channel, freq and dsconfig write the same field, so the last of them on the line counts.
        bss.dsConfig = ChannelToKhz(number);
    } else if (key == "freq") {
        if (!ParseWholeNumber<uint64_t>(value, 0, 100000, &number))
            return Refuse("freq must be a frequency in MHz");
        // MHz to kHz: 2437 becomes 2437000. The limit of 100000 keeps the product at 100000000 or
        // less, well within 32 bits.
        bss.dsConfig = static_cast<uint32_t>(number * 1000);
    } else if (key == "dsconfig") {
        if (!ParseWholeNumber<uint64_t>(value, 0, UINT32_MAX, &number))
            return Refuse("dsconfig must be a number");
        bss.dsConfig = static_cast<uint32_t>(number);
    } else if (key == "mode") {
        if (value == "adhoc")
            bss.infrastructureMode = 0;
        else if (value == "infra")
            bss.infrastructureMode = 1;
        else if (value == "auto")
            bss.infrastructureMode = 2;
        else
            return Refuse("mode must be infra, adhoc or auto");
    } else if (key == "privacy") {
        if (value != "on" && value != "off")
            return Refuse("privacy must be on or off");
        bss.privacy = value == "on" ? 1 : 0;
    } else if (key == "signal") {
        // ParseSignal appends and compares times with the last key present, so keys from an
        // earlier signal= must go first.
        network->signal.clear();
        if (!ParseSignal(value, &network->signal))
            return Refuse("signal must be DBM or TIME:DBM,... with times ascending and -255 <= DBM <= 0");
    } else if (key == "rssi-layout") {
        if (value != "16" && value != "32")
            return Refuse("rssi-layout must be 16 or 32");
        network->rssi16 = value == "16";
    } else if (key == "time") {
        if (!ParseWindow(value, &network->window))
            return Refuse("time must be FROM-TO");
    } else if (key == "ie") {
        size_t start = 0;
        // The bound includes the end of the value, so a trailing comma yields one more, empty
        // item, which is refused. The value rsn,wpa adds 22 + 24 = 46 bytes in that order.
        while (start <= value.size()) {
            size_t comma = value.find(',', start);
            std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (item == "rsn")
                elements->insert(elements->end(), kRsnElement.begin(), kRsnElement.end());
            else if (item == "wpa")
                elements->insert(elements->end(), kWpaElement.begin(), kWpaElement.end());
            else if (item.rfind("hex:", 0) != 0 || !ParseHex(std::string_view(item).substr(4), elements))
                return Refuse("ie must list rsn, wpa or hex:BYTES");
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    } else if (key == "ies") {
        // The bytes are taken as given, without checking that they form valid elements or agree
        // with the ssid and privacy keys.
        bss.ies.clear();
        if (value.rfind("hex:", 0) != 0 || !ParseHex(std::string_view(value).substr(4), &bss.ies))
            return Refuse("ies must be hex:BYTES");
        *hasIeBlock = true;
    } else {
        return Refuse("unknown network key " + QuoteForMessage(key));
    }
    return true;
}

// Records which access point an adapter is joined to, with an optional time window. The adapter
// name is not looked up, so the line may stand before the adapter's own line.
bool CScenarioParser::ParseAssociate(const std::vector<std::string>& words)
{
    if (words.size() < 3 || words.size() > 4)
        return Refuse("expected 'associate ADAPTER MAC [time=FROM-TO]'");
    CScenario::Association association;
    association.adapter = Utf8ToWide(words[1]);
    if (!ParseMacText(words[2], &association.mac))
        return Refuse(QuoteForMessage(words[2]) + " is not a MAC address like 00:1a:2b:3c:4d:5e");
    // The words are counted before words[3] is touched. The 5 characters of time= are cut off
    // before the window is parsed.
    if (words.size() == 4 &&
        (words[3].rfind("time=", 0) != 0 || !ParseWindow(std::string_view(words[3]).substr(5), &association.window)))
        return Refuse("expected time=FROM-TO after the MAC address");
    m_scenario->associations.push_back(std::move(association));
    return true;
}

// Records a request that is to fail, optionally narrowed to an adapter or a time window. As with
// associate, the adapter name is not checked against the list.
bool CScenarioParser::ParseFail(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return Refuse("expected 'fail scan|list|bssid|medium [adapter=NAME] [time=FROM-TO]'");
    CScenario::Failure failure;
    if (words[1] == "scan")
        failure.request = CScenario::Request::Scan;
    else if (words[1] == "list")
        failure.request = CScenario::Request::List;
    else if (words[1] == "bssid")
        failure.request = CScenario::Request::Bssid;
    else if (words[1] == "medium")
        failure.request = CScenario::Request::Medium;
    else
        return Refuse("unknown request " + QuoteForMessage(words[1]));
    // The two options may come in either order; if one is repeated, the later one replaces the
    // earlier.
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("adapter=", 0) == 0)
            failure.adapter = Utf8ToWide(word.substr(8));
        else if (word.rfind("time=", 0) != 0 || !ParseWindow(std::string_view(word).substr(5), &failure.window))
            return Refuse("expected adapter=NAME or time=FROM-TO, found " + QuoteForMessage(word));
    }
    m_scenario->failures.push_back(std::move(failure));
    return true;
}
