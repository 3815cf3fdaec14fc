#pragma once
// Records the largest single allocation the test program makes, so that a test can show that a reader
// sized nothing by a count it had no bytes for, and counts them all, so that a test can show that a
// piece of work allocates nothing.

#include <cstddef>

void ResetLargestAllocation();
size_t LargestAllocation();
size_t AllocationCount();
