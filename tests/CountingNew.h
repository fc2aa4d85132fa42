#pragma once
// Counts the heap allocations of a test program: replaces the global operator new and delete.
// Include it in ONE source file of a program (the replacement is the program's). Under
// AddressSanitizer the sanitizer owns operator new (it also serves the nothrow and array forms),
// so nothing is replaced there, CD_NO_NEW_HOOK is defined and a test skips its count.
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CD_NO_NEW_HOOK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CD_NO_NEW_HOOK 1
#endif

namespace {
std::atomic<long> allocations{0};
}

#ifndef CD_NO_NEW_HOOK
// The replaced operators pair malloc with free; GCC, inlining them into a caller, takes the
// delete for a mismatch with the built-in new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: seen inside a new-expression's cleanup, free would read as a mismatched delete.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
