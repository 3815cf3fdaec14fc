#pragma once
// One of gpsd's reports as far as the receiver's state needs it. The reports are read by a bounded
// reader of our own rather than by libgps's parser, which never returns on some short, well-formed
// lines: here a line costs no more than its length.

#include <cstddef>
#include <string_view>

// gpsd's longest report; anything longer is not one of its reports.
constexpr size_t kMaxGpsdMessageBytes = 8192;

struct GpsdMessage {
    enum class Kind { Other, Fix, Sky }; // TPV, SKY, or any other class
    Kind kind = Kind::Other;
    int mode = 0; // gpsd's MODE_ values; 0 when not given
    int status = 0;
    bool hasPosition = false; // latitude and longitude were both given
    double latitude = 0.0;
    double longitude = 0.0;
    bool hasSatellites = false; // a satellite list or counts were given
    int satellitesUsed = 0;
    int satellitesInView = 0;
    double hdop = 0.0; // 0 when not given
};

// Reads one line of gpsd's JSON: its outermost object's "class" and the fields above, nothing nested
// deeper than the satellite list. False for text that is not a well-formed object of at most
// kMaxGpsdMessageBytes, or that gives one of those fields twice or with a value of the wrong type.
bool ReadGpsdMessage(std::string_view json, GpsdMessage* message);
