#pragma once
// GCC 12 reports warnings inside libstdc++ for sound code of ours once it has inlined the standard
// library into it: -Wrestrict for a literal joined to a temporary string, -Warray-bounds,
// -Wstringop-overflow and -Wstringop-overread for a string or vector that grows by a few bytes. These
// are known faults of that release. The build treats warnings as errors, so a function where one arises
// is wrapped, and only that function: GCC_12_FALSE_POSITIVES_BEGIN before it, GCC_12_FALSE_POSITIVES_END
// after it. Other compilers and other releases of GCC see nothing.

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define GCC_12_FALSE_POSITIVES_BEGIN                                                                                   \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")                                    \
        _Pragma("GCC diagnostic ignored \"-Warray-bounds\"") _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"") \
            _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")
#define GCC_12_FALSE_POSITIVES_END _Pragma("GCC diagnostic pop")
#else
#define GCC_12_FALSE_POSITIVES_BEGIN
#define GCC_12_FALSE_POSITIVES_END
#endif
