#pragma once
// The sink behind the adapter class's trace hook. Silent unless --trace or NAME_TRACE=1 turns it on;
// then every line goes to stderr. Tracing never changes what the program does.

#include <string>

void SetTraceEnabled(bool enabled);
bool IsTraceEnabled();

// Turns tracing on when NAME_TRACE=1 is in the environment, NAME the program's name in
// capitals.
void EnableTraceFromEnvironment();

// printf-style; the line is written with a newline when tracing is on.
void PlatformTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every traced line as well (tests); nullptr removes it.
using TraceListener = void (*)(const std::string& line);
void SetTraceListener(TraceListener listener);
