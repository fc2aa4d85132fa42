/*
 * Replaces the global operator new and delete with malloc and free, and counts each call of new in
 * one atomic. While a trace is on, the throwing forms also store their call stacks in fixed
 * arrays, which StopTrace prints.
 */
#include "bench/game_citylife/AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};

// The trace: fixed storage, so recording allocates nothing itself.
constexpr int kDepth = 14;
constexpr int kRecords = 4096;
void* g_stacks[kRecords][kDepth];
int g_depths[kRecords];
int g_recorded = 0;
bool g_tracing = false;
thread_local bool t_inside = false;

void Record() {
    // Once the table is full, further allocations are still counted but no longer recorded. The
    // thread's own flag stops recursion should backtrace itself call operator new.
    if (!g_tracing || t_inside || g_recorded >= kRecords) return;
    t_inside = true;
    g_depths[g_recorded] = backtrace(g_stacks[g_recorded], kDepth);
    ++g_recorded;
    t_inside = false;
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace citylifebench {
uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

void StartTrace() {
    g_recorded = 0;
    g_tracing = true;
}

void StopTrace() {
    g_tracing = false;
    for (int i = 0; i < g_recorded; ++i) {
        std::fprintf(stderr, "allocation %d:", i);
        // Skips frame 0, which lies in the recorder itself.
        for (int d = 1; d < g_depths[i]; ++d) {
            // As an offset into its file, which addr2line reads.
            Dl_info info{};
            void* at = g_stacks[i][d];
            // A return address points just past its call; subtracting one lands inside the call,
            // so addr2line names the calling line.
            if (dladdr(at, &info) && info.dli_fbase)
                std::fprintf(stderr, " %s+%#lx", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(at) -
                                                        static_cast<char*>(info.dli_fbase) - 1));
            else
                std::fprintf(stderr, " %p", at);
        }
        std::fprintf(stderr, "\n");
    }
}
}  // namespace citylifebench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow forms are counted but not traced, and give null on failure.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
