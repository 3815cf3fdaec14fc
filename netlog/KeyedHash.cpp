#include "netlog/KeyedHash.h"

#include <chrono>
#include <sys/random.h>

uint64_t ProcessHashSeed()
{
    static const uint64_t seed = [] {
        uint64_t drawn = 0;
        if (::getrandom(&drawn, sizeof(drawn), GRND_NONBLOCK) == static_cast<ssize_t>(sizeof(drawn)))
            return drawn;
        // Early in boot the random source may not be ready: the time still differs from run to run.
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               reinterpret_cast<uintptr_t>(&drawn);
    }();
    return seed;
}
