#pragma once

#include "platform/base/WString.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Splits the text form of the dialog and menu templates into lines of tokens. A line holds words
// (names and numbers) and "quoted texts" (UTF-8, with \" and \\ as escapes; a byte that is not UTF-8
// becomes U+FFFD); '#' starts a comment that runs to the end of the line; blank lines are skipped. See
// docs/dialog-templates.md.
class CTemplateLexer {
public:
    struct Token {
        bool quoted = false;
        std::string word; // a word as written
        WString text;     // a quoted text, decoded
    };
    struct Line {
        int number = 0;
        std::vector<Token> tokens;
    };

    // False, with "line N: reason", for an unterminated text or input beyond the limits below.
    static bool Split(std::span<const uint8_t> bytes, std::vector<Line>* lines, std::string* error);

    // A number word: decimal, or hexadecimal with 0x, optionally negative; false when it is not one or
    // lies outside [min, max].
    static bool ToNumber(const Token& token, int64_t min, int64_t max, int64_t* value);

    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLineLength = 4096;
};
