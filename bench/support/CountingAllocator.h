// Counts the bytes that operator new holds in the benchmark program that
// links bench/support/CountingAllocator.cpp (rounded as the allocator rounds
// them), with the highest count since the last ResetPeakBytes.
#pragma once

#include <cstddef>

namespace bench {

std::size_t LiveBytes();
std::size_t PeakBytes();
void ResetPeakBytes();

}  // namespace bench
