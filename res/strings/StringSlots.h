#pragma once
// The slots of the program's texts in the string table (strings.txt, docs/string-table.md): slot i of
// language n is the string of id 2000 + 200 x n + i. Slots 0..50 are the control texts, 51 the fallback
// that CLanguageStrings fills itself, 101..111 the messages of a failed save or read.

constexpr int SLOT_SCANNER = 0;
constexpr int SLOT_OPTIONS = 1;
constexpr int SLOT_EXIT = 2;
constexpr int SLOT_SUSPEND = 3;
constexpr int SLOT_RESUME = 4;
constexpr int SLOT_SHOW_PEERS = 5;
constexpr int SLOT_HIDE_PEERS = 6;
constexpr int SLOT_SHOW_SECURE = 7;
constexpr int SLOT_HIDE_SECURE = 8;
constexpr int SLOT_SOUND_ON = 9;
constexpr int SLOT_SOUND_OFF = 10;
constexpr int SLOT_USE_ADAPTER = 11;
constexpr int SLOT_LIST_FONT_SIZE = 12;
constexpr int SLOT_SCAN_SPEED = 13;
// The speed words, from step 5 (slowest) to step 1 (fastest).
constexpr int SLOT_SLOWEST = 14;
constexpr int SLOT_SLOW = 15;
constexpr int SLOT_NORMAL = 16;
constexpr int SLOT_FAST = 17;
constexpr int SLOT_FASTEST = 18;
constexpr int SLOT_ACTIVE = 19;
constexpr int SLOT_TAP_AN_AP = 20;
constexpr int SLOT_TAP_TO_RESTORE = 21;
constexpr int SLOT_MAXIMIZE = 22;
// The headers of the network list's columns.
constexpr int SLOT_COLUMN_NAME = 23;
constexpr int SLOT_COLUMN_SIGNAL = 24;
constexpr int SLOT_COLUMN_CHANNEL = 25;
constexpr int SLOT_COLUMN_TYPE = 26;
constexpr int SLOT_COLUMN_SECURITY = 27;
constexpr int SLOT_COLUMN_MAC = 28;
constexpr int SLOT_COLUMN_BEST_SIGNAL = 29;
constexpr int SLOT_COLUMN_WORST_SIGNAL = 30;
constexpr int SLOT_COLUMN_FIRST_SEEN = 31;
constexpr int SLOT_COLUMN_LAST_SEEN = 32;
constexpr int SLOT_PEER = 33;
constexpr int SLOT_ACCESS_POINT = 34;
constexpr int SLOT_WEP = 35;
constexpr int SLOT_OPEN = 36;
constexpr int SLOT_SHARED = 37;
constexpr int SLOT_AUTO = 38;
constexpr int SLOT_WPA = 39;
constexpr int SLOT_WPA_PSK = 40;
constexpr int SLOT_WPA_NONE = 41;
constexpr int SLOT_HISTORY = 42;
constexpr int SLOT_CONNECT = 43;
constexpr int SLOT_DISCONNECT = 44;
// Slots 45..50 are English in every language.
constexpr int SLOT_GPS_ON = 45;
constexpr int SLOT_GPS_OFF = 46;
constexpr int SLOT_GPS_SATELLITES = 47;
constexpr int SLOT_COLUMN_BEST_LATITUDE = 48;
constexpr int SLOT_COLUMN_BEST_LONGITUDE = 49;
constexpr int SLOT_LOGS = 50;
// "<Not found>", also the text of every slot number the table does not have.
constexpr int SLOT_NOT_FOUND = 51;

// The messages of a save or a read that failed.
constexpr int SLOT_EMPTY_LOG = 101;
constexpr int SLOT_UNKNOWN_TYPE = 102;
constexpr int SLOT_NO_WRITE_PERMISSION = 103;
constexpr int SLOT_DISK_FULL = 104;
constexpr int SLOT_NO_FOLDER = 105;
constexpr int SLOT_CANNOT_WRITE = 106;
constexpr int SLOT_NO_FILE = 107;
constexpr int SLOT_NO_READ_PERMISSION = 108;
constexpr int SLOT_NOT_LOG = 109;
constexpr int SLOT_CANNOT_READ = 110;
constexpr int SLOT_TRUNCATED = 111;
