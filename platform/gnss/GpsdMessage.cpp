#include "platform/gnss/GpsdMessage.h"

#include "platform/base/JsonSyntax.h"
#include "platform/base/TextScanner.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

// The members of one object, looked up by key; a key given twice makes the object ambiguous.
class CMembers {
public:
    bool Read(std::string_view text) { return ReadJsonObject(text, &m_members); }
    bool IsAmbiguous() const { return m_ambiguous; }

    std::optional<std::string_view> Get(std::string_view key)
    {
        std::optional<std::string_view> found;
        for (const JsonMember& member : m_members) {
            if (member.key != key)
                continue;
            if (found)
                m_ambiguous = true;
            found = member.value;
        }
        return found;
    }

private:
    std::vector<JsonMember> m_members;
    bool m_ambiguous = false;
};

// A JSON number that reads whole as the type asked for: a whole number for a count or a mode, a finite
// number for a coordinate.
bool Parse(std::string_view text, int* out)
{
    return ParseWholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out);
}

bool Parse(std::string_view text, double* out)
{
    return ParseRealNumber(text, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), out);
}

// An absent field keeps its default; a present one must read as the type asked for.
template <typename T> bool ReadOptional(CMembers& members, std::string_view key, T* out)
{
    std::optional<std::string_view> text = members.Get(key);
    return !text || Parse(*text, out);
}

// Two fields that mean something only together; given says whether both were there.
template <typename T>
bool ReadPair(CMembers& members, std::string_view firstKey, std::string_view secondKey, bool* given, T* first,
              T* second)
{
    std::optional<std::string_view> firstText = members.Get(firstKey);
    std::optional<std::string_view> secondText = members.Get(secondKey);
    *given = firstText && secondText;
    return !*given || (Parse(*firstText, first) && Parse(*secondText, second));
}

bool ReadFix(CMembers& members, GpsdMessage* message)
{
    return ReadOptional(members, "mode", &message->mode) && ReadOptional(members, "status", &message->status) &&
           ReadPair(members, "lat", "lon", &message->hasPosition, &message->latitude, &message->longitude);
}

// The satellite list: every element an object, counted in view, and used when its "used" is true.
bool ReadSatelliteList(std::string_view list, GpsdMessage* message)
{
    std::vector<std::string_view> satellites;
    if (!ReadJsonArray(list, &satellites))
        return false;
    message->satellitesInView = static_cast<int>(satellites.size());
    for (std::string_view satellite : satellites) {
        CMembers fields;
        if (!fields.Read(satellite))
            return false;
        std::optional<std::string_view> used = fields.Get("used");
        if (fields.IsAmbiguous() || (used && *used != "true" && *used != "false"))
            return false;
        if (used == "true")
            ++message->satellitesUsed;
    }
    return true;
}

// Newer gpsd also gives the counts as uSat and nSat; the list, when there is one, is what counts.
bool ReadSky(CMembers& members, GpsdMessage* message)
{
    if (!ReadOptional(members, "hdop", &message->hdop))
        return false;
    if (std::optional<std::string_view> list = members.Get("satellites")) {
        message->hasSatellites = true;
        return ReadSatelliteList(*list, message);
    }
    return ReadPair(members, "uSat", "nSat", &message->hasSatellites, &message->satellitesUsed,
                    &message->satellitesInView);
}

} // namespace

bool ReadGpsdMessage(std::string_view json, GpsdMessage* message)
{
    *message = GpsdMessage();
    if (json.size() > kMaxGpsdMessageBytes)
        return false;
    CMembers members;
    if (!members.Read(json))
        return false;
    std::optional<std::string_view> kind = members.Get("class");
    bool ok = true;
    if (kind == R"("TPV")") {
        message->kind = GpsdMessage::Kind::Fix;
        ok = ReadFix(members, message);
    } else if (kind == R"("SKY")") {
        message->kind = GpsdMessage::Kind::Sky;
        ok = ReadSky(members, message);
    }
    if (ok && !members.IsAmbiguous())
        return true;
    *message = GpsdMessage();
    return false;
}
