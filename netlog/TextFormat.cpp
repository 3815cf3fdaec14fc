#include "netlog/TextFormat.h"

#include <cstdarg>
#include <cstdio>

void AppendFormat(std::string& out, const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length >= 0 && static_cast<size_t>(length) < sizeof(buffer)) {
        out.append(buffer, static_cast<size_t>(length));
    } else if (length > 0) {
        // A double of extreme size printed with %f runs to hundreds of digits.
        size_t start = out.size();
        out.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, again);
        out.resize(start + static_cast<size_t>(length));
    }
    va_end(again);
}
