#pragma once
// Counts every call of the global operator new in this program (the hook is in
// AllocCounter.cpp), so a benchmark can report the heap allocations of what it measures.
#include <cstdint>

namespace citylifebench {

uint64_t Allocations();

}  // namespace citylifebench
