#pragma once
// A check inside a fuzz target: a broken promise of the code under test aborts the run at once, with the
// line, so that the fuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool condition, int line)
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

#define CHECK(condition) FuzzCheck(condition, __LINE__)
