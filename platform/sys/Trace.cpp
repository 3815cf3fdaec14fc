/*
 * Formats trace lines and sends them to stderr, to a listener, or to both, each switched
 * independently.
 */
#include "platform/sys/Trace.h"

#include "platform/base/AsciiCase.h"
#include "platform/sys/ProgramIdentity.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool g_enabled = false;
TraceListener g_listener = nullptr;
} // namespace

void SetTraceEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool IsTraceEnabled()
{
    return g_enabled;
}

void EnableTraceFromEnvironment()
{
    std::string variable = CurrentProgramIdentity().name;
    for (char& c : variable)
        c = AsciiUpper(c);
    const char* value = std::getenv((variable + "_TRACE").c_str());
    // Any other value leaves the setting as it was, so this cannot turn off tracing enabled
    // earlier.
    if (value && std::strcmp(value, "1") == 0)
        g_enabled = true;
}

void SetTraceListener(TraceListener listener)
{
    g_listener = listener;
}

void PlatformTrace(const char* format, ...)
{
    // With neither receiver set, the formatting cost is skipped.
    if (!g_enabled && !g_listener)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters plus the terminator.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (g_enabled)
        std::fprintf(stderr, "%s\n", line);
    if (g_listener)
        g_listener(line);
}
