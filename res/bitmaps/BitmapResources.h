#pragma once
// The program's bitmaps, embedded at build time; docs/bitmaps.md says what each shows.

constexpr int IDB_SLIDER_TRACK = 150;
constexpr int IDB_SLIDER_THUMB_DRAGGED = 151;
constexpr int IDB_SLIDER_THUMB = 152;
constexpr int IDB_SECURE_SHOWN = 153;
constexpr int IDB_SECURE_HIDDEN = 154;
constexpr int IDB_SOUND_ON = 155;
constexpr int IDB_SOUND_OFF = 156;
constexpr int IDB_PEERS_HIDDEN = 158;
constexpr int IDB_PEERS_SHOWN = 159;
constexpr int IDB_ABOUT = 164;
constexpr int IDB_ACTIVITY_WARNING = 185;
constexpr int IDB_ACTIVITY_ANTENNA = 186;
constexpr int IDB_STAR_LARGE = 187;
constexpr int IDB_STAR_SMALL = 188;
constexpr int IDB_STAR_MEDIUM = 189;
constexpr int IDB_GPS_OFF = 191;
constexpr int IDB_GPS_ON = 192;

// Registers the bitmaps with the platform's resources; the programs call it once at start-up.
void RegisterBitmapResources();
