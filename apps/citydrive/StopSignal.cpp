/*
 * Ends a run in two steps: the signal handler only stores a flag, and Poll, called from ordinary
 * code, does the printing and the quit request, which are not allowed inside a handler.
 */
#include "apps/citydrive/StopSignal.h"

#include <signal.h>

#include <atomic>
#include <iostream>

#include "engine/runtime/World.h"

namespace app {
namespace {

std::atomic<bool> gStop{false};
// An atomic that takes a lock could deadlock inside a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int) {
    gStop.store(true, std::memory_order_relaxed);
}

}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a signal during a blocking read or write must not make it fail.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::Requested() {
    return gStop.load(std::memory_order_relaxed);
}

void StopSignal::Poll() {
    // The flag is never cleared, so this keeps the message and request to one.
    static bool reported = false;
    if (!Requested() || reported) return;
    reported = true;
    std::cerr << "citydrive: stopping (signal received); saving" << std::endl;
    engine::World::Get().RequestQuit();
}

}  // namespace app
