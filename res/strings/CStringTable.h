#pragma once
// The program's string table: its UTF-8 source (strings.txt, see docs/string-table.md) read into texts
// by id and registered as StringTable resources, one resource per id holding the text as UTF-16LE code
// units without a terminator.

#include "platform/base/WString.h"

#include <string>
#include <string_view>
#include <vector>

class CStringTable {
public:
    struct Entry {
        int id = 0;
        WString text;
    };

    // Reads a whole source. False, with the first faulty line named in error, for a line that is not a
    // comment, a blank or `ID "TEXT"`; for an id outside 0..65535 or given twice; for a text that is
    // empty, holds a control character or is not valid UTF-8. Entries are filled only on success.
    static bool Parse(std::string_view source, std::vector<Entry>* entries, std::string* error);

    // Registers the table built into the program, once per run; later calls return the first result.
    // False only when the built-in source does not parse, which the tests rule out.
    static bool RegisterBuiltIn();
};
