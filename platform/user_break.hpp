#pragma once
// The user break (Ctrl+C): a flag set asynchronously by the SIGINT handler and
// polled by long loops, which cost one load per test. The trap
// (platform/trap.hpp) clears it on entry and counts how deeply guarded
// operations are nested, so a backend that is waiting for a key knows whether a
// break should end the operation (guarded) or just be dropped.

#include <atomic>

namespace platform {

struct UserBreak {
    std::atomic<bool> flag{false};
    int guard_depth = 0;  // main thread only: open traps

    // What the signal handler does; tests call it to simulate Ctrl+C.
    void request() { flag.store(true, std::memory_order_relaxed); }
    bool pending() const { return flag.load(std::memory_order_relaxed); }
    // True (and cleared) when a break was pending.
    bool take() { return flag.exchange(false, std::memory_order_relaxed); }
    void clear() { flag.store(false, std::memory_order_relaxed); }
    bool guarded() const { return guard_depth > 0; }
};

// Raises the user-break error when a break is pending (and clears it).
void poll_user_break(UserBreak& user_break);

}  // namespace platform
