#include "platform/sys/Trace.h"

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
    const char* value = std::getenv("QUENDAL_TRACE");
    if (value && std::strcmp(value, "1") == 0)
        g_enabled = true;
}

void SetTraceListener(TraceListener listener)
{
    g_listener = listener;
}

void PlatformTrace(const char* format, ...)
{
    if (!g_enabled && !g_listener)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (g_enabled)
        std::fprintf(stderr, "%s\n", line);
    if (g_listener)
        g_listener(line);
}
