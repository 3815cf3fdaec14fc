#pragma once
// Records the largest single allocation the test program makes, so that a test can show that a reader
// sized nothing by a count it had no bytes for.

#include <cstddef>

void ResetLargestAllocation();
size_t LargestAllocation();
