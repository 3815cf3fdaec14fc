#pragma once
// The file types a log is written as, with the name the command line knows each by, the file name
// extension it is written to and, for the six types of the Logs page, the save dialog's file-type index.

#include "platform/base/AsciiCase.h"
#include "platform/base/WString.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class ExportFormat : uint8_t {
    Log,
    Kml,
    OziWaypoints,
    GarminCsv,
    KismetCsv,
    Ov2,
    WigleCsv,
    Gpx,
    GeoJson,
    GeoPackage,
};

struct ExportFormatInfo {
    ExportFormat format;
    std::string_view name; // --format NAME
    std::u16string_view extension;
    int filterIndex; // the save dialog's file type; 0 for types the Logs page does not offer
};

inline constexpr ExportFormatInfo kExportFormats[] = {
    {ExportFormat::Log, "log", u".qdl", 1},
    {ExportFormat::Kml, "kml", u".kml", 2},
    {ExportFormat::OziWaypoints, "ozi", u".wpt", 3},
    {ExportFormat::GarminCsv, "garmin", u".csv", 4},
    {ExportFormat::KismetCsv, "kismet", u".csv", 5},
    {ExportFormat::Ov2, "ov2", u".ov2", 6},
    {ExportFormat::WigleCsv, "wigle", u".csv", 0},
    {ExportFormat::Gpx, "gpx", u".gpx", 0},
    {ExportFormat::GeoJson, "geojson", u".geojson", 0},
    {ExportFormat::GeoPackage, "gpkg", u".gpkg", 0},
};

constexpr const ExportFormatInfo& InfoOf(ExportFormat format)
{
    static_assert(kExportFormats[static_cast<size_t>(ExportFormat::GeoPackage)].format == ExportFormat::GeoPackage,
                  "the table lists the formats in their order");
    return kExportFormats[static_cast<size_t>(format)];
}

// The final extension of the path's file name, its dot included: ".kml" for "maps.kml.d/drive.kml",
// "" for "drive" or "maps.kml.d/drive". Only this decides a file's type.
inline WStringView FinalExtension(WStringView path)
{
    const size_t nameStart = path.rfind(u'/') == WStringView::npos ? 0 : path.rfind(u'/') + 1;
    const size_t dot = path.rfind(u'.');
    return dot == WStringView::npos || dot < nameStart ? WStringView() : path.substr(dot);
}

// True when the path's final extension is the type's, in any case: "DRIVE.KML" is a KML file.
inline bool HasExtensionOf(WStringView path, const ExportFormatInfo& info)
{
    return EqualsIgnoringCase(FinalExtension(path), info.extension);
}

// The Logs page's choice: the type whose extension the file name ends in, in any case; a ".csv" takes
// its type from the file-type index (4 Garmin, 5 Kismet). None when the two do not name one of its six
// types.
inline std::optional<ExportFormat> SaveDialogFormat(WStringView path, int filterIndex)
{
    for (const ExportFormatInfo& info : kExportFormats) {
        if (info.filterIndex == 0 || !HasExtensionOf(path, info))
            continue;
        if (info.extension != u".csv" || info.filterIndex == filterIndex)
            return info.format;
    }
    return std::nullopt;
}
