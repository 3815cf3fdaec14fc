#pragma once
// A strict check of JSON syntax, run before any text from gpsd reaches libgps's parser: that parser can
// loop forever on malformed input, so only well-formed documents are handed to it.

#include <string_view>

// True when text is exactly one JSON value (with optional surrounding spaces), nested no deeper than
// kMaxJsonDepth, with no control characters inside strings.
constexpr int kMaxJsonDepth = 16;
bool IsWellFormedJson(std::string_view text);
