#pragma once
// Text from a file, quoted into a message for a terminal. The text may hold anything (an ESC sequence, a
// NUL, a word of a hundred kilobytes), so what is shown is bounded and inert.

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kMaxQuotedChars = 80;

// 'text' with control characters and bytes that are not UTF-8 written as \xHH (C1 controls as \u00HH),
// and cut after kMaxQuotedChars characters with "..." after the closing quote.
std::string QuoteForMessage(std::string_view text);
