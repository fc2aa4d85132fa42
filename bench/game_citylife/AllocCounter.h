#pragma once
// Counts every call of the global operator new in this program (the hook is in
// AllocCounter.cpp), so a benchmark can report the heap allocations of what it measures.
#include <cstdint>

namespace citylifebench {

uint64_t Allocations();

// Records the call stacks of the allocations made until StopTrace (at most a few thousand),
// which writes them to stderr as return addresses (resolve them with addr2line -f -C -e BINARY).
// For finding where a frame allocates; nothing is recorded otherwise.
void StartTrace();
void StopTrace();

}  // namespace citylifebench
